#pragma once
// Questions and messages to the user in place of message boxes; a "\r" in a text breaks the line. Returns the
// id of the button the user pressed (IDOK ... IDNO).

#include "platform/PromptStyle.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

class CPrompter {
public:
    virtual ~CPrompter() = default;

    int MessageBox(const std::string& text, PromptButtons buttons, PromptIcon icon) {
        return Prompt(text, std::nullopt, buttons, icon);
    }
    // The text is the string table's text of the id.
    int MessageBoxId(uint32_t stringId, PromptButtons buttons, PromptIcon icon);
    // A box whose caption is its own instead of the program's title.
    int MessageBox(const std::string& text, const std::string& caption, PromptButtons buttons,
                   PromptIcon icon) {
        return PromptCaptioned(text, caption, buttons, icon);
    }
    // The string table's text of the id with the arguments in place of its "%s" and "%d" markers (in turn)
    // and its "%1" ... "%9" markers (by number); "%%" is one "%".
    int MessageBoxIdArgs(uint32_t stringId, std::initializer_list<std::string> args, PromptButtons buttons,
                         PromptIcon icon);

protected:
    // stringId names where the text came from, when it came from the string table.
    virtual int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
                       PromptIcon icon) = 0;
    // A prompter that shows no captions asks as it asks without one.
    virtual int PromptCaptioned(const std::string& text, const std::string& caption, PromptButtons buttons,
                                PromptIcon icon);
};
