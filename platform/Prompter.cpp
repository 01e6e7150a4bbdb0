/*
 * Turns the public forms of a prompt into calls of the virtual Prompt, taking the text from the
 * string table where an id is given. The id is passed along with the finished text.
 */
#include "platform/Prompter.h"

#include "common/StringTable.h"

#include <vector>

namespace {

// Works in one pass, so a "%" inside an argument is not expanded again. Numbered markers leave the
// running index alone: "%s of %s, %1" with A and B gives "A of B, A".
std::string FillArguments(const std::string& pattern, const std::vector<std::string>& args) {
    std::string text;
    size_t nNext = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char cNext = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c != '%' || cNext == '\0') {
            text += c;
            continue;
        }
        if (cNext == '%') {
            text += '%';
        } else if (cNext == 's' || cNext == 'd') {
            // A marker without an argument vanishes from the text.
            if (nNext < args.size())
                text += args[nNext++];
        } else if (cNext >= '1' && cNext <= '9') {
            if (const size_t n = size_t(cNext - '1'); n < args.size())
                text += args[n];
        } else {
            // An unknown marker stays as it is: its next character is copied in the following
            // round.
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

} // namespace

int CPrompter::MessageBoxId(uint32_t stringId, PromptButtons buttons, PromptIcon icon) {
    return Prompt(LoadString(stringId), stringId, buttons, icon);
}

int CPrompter::PromptCaptioned(const std::string& text, const std::string&, PromptButtons buttons,
                               PromptIcon icon) {
    return Prompt(text, std::nullopt, buttons, icon);
}

int CPrompter::MessageBoxIdArgs(uint32_t stringId, std::initializer_list<std::string> args,
                                PromptButtons buttons, PromptIcon icon) {
    return Prompt(FillArguments(LoadString(stringId), std::vector<std::string>(args)), stringId, buttons,
                  icon);
}
