/*
 * Both prompt forms end in Answer, which logs the prompt, takes the oldest queued answer and
 * checks it against the prompt's buttons.
 */
#include "platform/ScriptedPrompter.h"

#include <algorithm>

int CScriptedPrompter::Prompt(const std::string& text, std::optional<uint32_t> stringId,
                              PromptButtons buttons, PromptIcon icon) {
    return Answer({text, stringId, buttons, icon, {}});
}

int CScriptedPrompter::PromptCaptioned(const std::string& text, const std::string& caption,
                                       PromptButtons buttons, PromptIcon icon) {
    return Answer({text, std::nullopt, buttons, icon, caption});
}

int CScriptedPrompter::Answer(CShownPrompt shown) {
    // Logged before either throw, so Shown() also holds the prompt that failed.
    m_shown.push_back(std::move(shown));
    const CShownPrompt& prompt = m_shown.back();
    if (m_answers.empty())
        throw CScriptedPromptError("prompt without a queued answer: \"" + prompt.m_strText + "\"");
    const int answer = m_answers.front();
    // The answer leaves the queue before the check, so a rejected one does not wait for the next
    // prompt.
    m_answers.pop_front();
    if (std::ranges::find(ButtonIds(prompt.m_buttons), answer) == ButtonIds(prompt.m_buttons).end())
        throw CScriptedPromptError("queued answer " + std::to_string(answer) +
                                   " is no button of the prompt \"" + prompt.m_strText + "\"");
    return answer;
}
