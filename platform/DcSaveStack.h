#pragma once
// The saved states of a device context with the numbering of SaveDC and RestoreDC: levels count from
// 1, a negative level counts back from the most recent save.

#include <optional>
#include <utility>
#include <vector>

template <typename TState> class CDcSaveStack {
public:
    int Push(TState state) {
        m_states.push_back(std::move(state));
        return static_cast<int>(m_states.size());
    }

    // How many saves RestoreDC(nSavedDC) drops, or 0 when that level is not saved.
    int LevelsToDrop(int nSavedDC) const {
        const int nDepth = static_cast<int>(m_states.size());
        const int nLevel = nSavedDC < 0 ? nDepth + 1 + nSavedDC : nSavedDC;
        return nLevel >= 1 && nLevel <= nDepth ? nDepth - nLevel + 1 : 0;
    }

    // Drops the saves of RestoreDC(nSavedDC) and gives the state to return to.
    std::optional<TState> Restore(int nSavedDC) {
        const int nDrop = LevelsToDrop(nSavedDC);
        if (nDrop == 0) {
            return std::nullopt;
        }
        const auto first = m_states.end() - nDrop;
        TState state = std::move(*first);
        m_states.erase(first, m_states.end());
        return state;
    }

private:
    std::vector<TState> m_states;
};
