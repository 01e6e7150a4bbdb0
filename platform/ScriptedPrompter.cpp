#include "platform/ScriptedPrompter.h"

#include <algorithm>

int CScriptedPrompter::Prompt(const std::string& text, std::optional<uint32_t> stringId,
                              PromptButtons buttons, PromptIcon icon) {
    m_shown.push_back({text, stringId, buttons, icon});
    if (m_answers.empty())
        throw CScriptedPromptError("prompt without a queued answer: \"" + text + "\"");
    const int answer = m_answers.front();
    m_answers.pop_front();
    if (std::ranges::find(ButtonIds(buttons), answer) == ButtonIds(buttons).end())
        throw CScriptedPromptError("queued answer " + std::to_string(answer) +
                                   " is no button of the prompt \"" + text + "\"");
    return answer;
}
