#pragma once
// The ids of the pieces touching one end of a piece. Nearly every end touches only a few others, so
// those are held in place; a longer list moves to the heap, which spares the weld two allocations a piece.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPieceList {
public:
    using value_type = int32_t;

    void push_back(int32_t nId) {
        if (!m_spilled.empty()) {
            m_spilled.push_back(nId);
        } else if (m_nInPlace < kInPlace) {
            m_inPlace[m_nInPlace++] = nId;
        } else {
            m_spilled.reserve(2 * kInPlace);
            m_spilled.assign(m_inPlace.begin(), m_inPlace.end());
            m_spilled.push_back(nId);
        }
    }
    // Removes the element at p, keeping the order of the rest.
    void erase(const int32_t* p) {
        if (!m_spilled.empty()) {
            m_spilled.erase(m_spilled.begin() + (p - m_spilled.data()));
            if (m_spilled.empty()) {
                m_nInPlace = 0;
            }
            return;
        }
        int32_t* pOwn = m_inPlace.data() + (p - m_inPlace.data());
        for (int32_t* q = pOwn; q + 1 < end(); ++q) {
            *q = q[1];
        }
        --m_nInPlace;
    }

    size_t size() const { return m_spilled.empty() ? m_nInPlace : m_spilled.size(); }
    bool empty() const { return size() == 0; }
    int32_t* begin() { return m_spilled.empty() ? m_inPlace.data() : m_spilled.data(); }
    int32_t* end() { return begin() + size(); }
    const int32_t* begin() const { return m_spilled.empty() ? m_inPlace.data() : m_spilled.data(); }
    const int32_t* end() const { return begin() + size(); }

private:
    static constexpr uint32_t kInPlace = 3;
    std::array<int32_t, kInPlace> m_inPlace{};
    uint32_t m_nInPlace = 0;
    // Holds every element once the list has outgrown its place; empty until then.
    std::vector<int32_t> m_spilled;
};
