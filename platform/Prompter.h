#pragma once
// Questions and messages to the user in place of message boxes. Returns the id of the button the
// user pressed (IDOK ... IDNO).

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
    // The string table's text of the id with the arguments in place of its "%s" and "%d" markers (in turn)
    // and its "%1" ... "%9" markers (by number); "%%" is one "%".
    int MessageBoxIdArgs(uint32_t stringId, std::initializer_list<std::string> args, PromptButtons buttons,
                         PromptIcon icon);

protected:
    // stringId names where the text came from, when it came from the string table.
    virtual int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
                       PromptIcon icon) = 0;
};
