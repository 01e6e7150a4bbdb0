#pragma once
// mark's message boxes: every box carries the program's name as its caption, and a box that names
// no icon gets the exclamation mark when it offers OK, OK and Cancel, or Yes and No (with or
// without Cancel).

#include "platform/Prompter.h"

#include <memory>

namespace mark {

class CMarkPrompter : public CPrompter {
public:
    // The boxes themselves: message boxes in the program, a scripted prompter in tests.
    explicit CMarkPrompter(CPrompter& boxes) : m_boxes(boxes) {}

    static PromptIcon IconFor(PromptButtons buttons, PromptIcon icon);

protected:
    int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
               PromptIcon icon) override;
    int PromptCaptioned(const std::string& text, const std::string& caption, PromptButtons buttons,
                        PromptIcon icon) override;

private:
    CPrompter& m_boxes;
};

// Message boxes with mark's caption and German button labels.
std::unique_ptr<CPrompter> MarkMessageBoxes();

} // namespace mark
