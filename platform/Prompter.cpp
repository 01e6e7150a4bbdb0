#include "platform/Prompter.h"

#include "common/StringTable.h"

int CPrompter::MessageBoxId(uint32_t stringId, PromptButtons buttons, PromptIcon icon) {
    return Prompt(LoadString(stringId), stringId, buttons, icon);
}

int CPrompter::PromptCaptioned(const std::string& text, const std::string&, PromptButtons buttons,
                               PromptIcon icon) {
    return Prompt(text, std::nullopt, buttons, icon);
}
