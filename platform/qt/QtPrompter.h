#pragma once
// The prompts as message boxes: the buttons carry the program's own labels from the string table,
// each button returns its id, and the box has no close button of its own. Escape (and closing the
// box otherwise) answers Cancel, or Abort in a box without Cancel, or OK in a box with OK alone;
// a box that offers neither waits for a button.

#include "platform/Prompter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QWidget;

class CQtPrompter : public CPrompter {
public:
    // The boxes' title is the string table's text of the id, in the language of the moment.
    explicit CQtPrompter(uint32_t nTitleId) : m_nTitleId(nTitleId) {}
    // A program with texts of its own: the boxes' title, and the labels of the buttons by their ids
    // (a button without one keeps the string table's).
    CQtPrompter(std::string strCaption, std::map<int, std::string> labels)
        : m_nTitleId(0), m_caption(std::move(strCaption)), m_labels(std::move(labels)) {}

protected:
    int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
               PromptIcon icon) override;
    int PromptCaptioned(const std::string& text, const std::string& caption, PromptButtons buttons,
                        PromptIcon icon) override;

private:
    int Show(const std::string& text, const std::string& title, PromptButtons buttons, PromptIcon icon);
    const std::string& ButtonLabel(int nId) const;

    uint32_t m_nTitleId;
    std::optional<std::string> m_caption;
    std::map<int, std::string> m_labels;
};
