#include "platform/Prompter.h"

#include "common/StringTable.h"

int CPrompter::MessageBoxId(uint32_t stringId, PromptButtons buttons, PromptIcon icon) {
    return Prompt(LoadString(stringId), stringId, buttons, icon);
}
