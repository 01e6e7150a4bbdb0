#pragma once
// The prompter of the batch conversion, which runs without a window: no box is shown (nobody could
// answer it), the prompt's way out is the answer (Cancel, else Abort, else No, else OK), and the
// prompt counts as a failure of the file being converted.

#include "platform/Prompter.h"

class CBatchPrompter : public CPrompter {
public:
    // True when a prompt came since the last call.
    bool TakePrompted();

protected:
    int Prompt(const std::string& text, std::optional<uint32_t> stringId, PromptButtons buttons,
               PromptIcon icon) override;

private:
    bool m_bPrompted = false;
};
