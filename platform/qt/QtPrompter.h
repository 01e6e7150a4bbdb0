#pragma once
// The prompts as message boxes: the buttons carry the program's own labels from the string table,
// each button returns its id, and the box has no close button of its own. Escape (and closing the
// box otherwise) answers Cancel, or Abort in a box without Cancel, or OK in a box with OK alone;
// a box that offers neither waits for a button.

#include "platform/Prompter.h"

#include <QString>

class QWidget;

class CQtPrompter : public CPrompter {
public:
    explicit CQtPrompter(QString strTitle) : m_strTitle(std::move(strTitle)) {}

protected:
    int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
               PromptIcon icon) override;

private:
    QString m_strTitle;
};
