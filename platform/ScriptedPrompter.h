#pragma once
// A prompter for tests: answers from a queue and keeps every prompt it was shown. A prompt with no
// answer queued, or whose queued answer is not one of its buttons, raises CScriptedPromptError, so
// that an unexpected question fails the test instead of passing unseen.

#include "platform/Prompter.h"

#include <deque>
#include <stdexcept>
#include <vector>

class CScriptedPromptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct CShownPrompt {
    std::string m_strText;
    std::optional<uint32_t> m_stringId;
    PromptButtons m_buttons;
    PromptIcon m_icon;
    std::string m_strCaption; // empty for a box with the program's title
};

class CScriptedPrompter : public CPrompter {
public:
    void QueueAnswer(int buttonId) { m_answers.push_back(buttonId); }

    const std::vector<CShownPrompt>& Shown() const { return m_shown; }
    size_t PendingAnswers() const { return m_answers.size(); }

protected:
    int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
               PromptIcon icon) override;
    int PromptCaptioned(const std::string& text, const std::string& caption, PromptButtons buttons,
                        PromptIcon icon) override;

private:
    int Answer(CShownPrompt shown);

    std::deque<int> m_answers;
    std::vector<CShownPrompt> m_shown;
};
