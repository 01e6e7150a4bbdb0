#pragma once
// The prompts as message boxes: the buttons carry the program's own labels from the string table,
// each button returns its id, and the box has no close button of its own. Escape (and closing the
// box otherwise) answers Cancel, or Abort in a box without Cancel, or OK in a box with OK alone;
// a box that offers neither waits for a button.

#include "platform/Prompter.h"

#include <cstdint>

class QWidget;

class CQtPrompter : public CPrompter {
public:
    // The boxes' title is the string table's text of the id, in the language of the moment.
    explicit CQtPrompter(uint32_t nTitleId) : m_nTitleId(nTitleId) {}

protected:
    int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
               PromptIcon icon) override;
    int PromptCaptioned(const std::string& text, const std::string& caption, PromptButtons buttons,
                        PromptIcon icon) override;

private:
    int Show(const std::string& text, const std::string& title, PromptButtons buttons, PromptIcon icon);

    uint32_t m_nTitleId;
};
