/*
 * Answers a prompt at once and remembers that it came until TakePrompted reads and clears the
 * flag.
 */
#include "app/BatchPrompter.h"

#include <algorithm>
#include <utility>

bool CBatchPrompter::TakePrompted() {
    return std::exchange(m_bPrompted, false);
}

int CBatchPrompter::Prompt(const std::string&, std::optional<uint32_t>, PromptButtons buttons, PromptIcon) {
    m_bPrompted = true;
    const std::span<const int> ids = ButtonIds(buttons);
    // The order decides between several ways out: Cancel wins over No.
    for (const int nWayOut : {IDCANCEL, IDABORT, IDNO})
        if (std::find(ids.begin(), ids.end(), nWayOut) != ids.end())
            return nWayOut;
    return IDOK;
}
