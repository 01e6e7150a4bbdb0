#pragma once
// The ids of the pieces touching one end of a piece. Nearly every end touches only a few others, so
// those are held in place; a longer list moves to the heap, which spares the weld two allocations a piece
// and keeps the list at 24 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPieceList {
public:
    using value_type = int32_t;

    CPieceList() = default;
    CPieceList(const CPieceList& other)
        : m_inPlace(other.m_inPlace), m_nInPlace(other.m_nInPlace),
          m_pSpilled(other.m_pSpilled ? std::make_unique<std::vector<int32_t>>(*other.m_pSpilled) : nullptr) {
    }
    CPieceList(CPieceList&&) noexcept = default;
    CPieceList& operator=(const CPieceList& other) {
        CPieceList copy(other);
        return *this = std::move(copy);
    }
    CPieceList& operator=(CPieceList&&) noexcept = default;
    ~CPieceList() = default;

    void push_back(int32_t nId) {
        if (m_pSpilled) {
            m_pSpilled->push_back(nId);
        } else if (m_nInPlace < kInPlace) {
            m_inPlace[m_nInPlace++] = nId;
        } else {
            m_pSpilled = std::make_unique<std::vector<int32_t>>(m_inPlace.begin(), m_inPlace.end());
            m_pSpilled->push_back(nId);
        }
    }
    // Removes the element at p, keeping the order of the rest.
    void erase(const int32_t* p) {
        if (m_pSpilled) {
            m_pSpilled->erase(m_pSpilled->begin() + (p - m_pSpilled->data()));
            return;
        }
        for (int32_t* q = begin() + (p - m_inPlace.data()); q + 1 < end(); ++q) {
            *q = q[1];
        }
        --m_nInPlace;
    }

    size_t size() const { return m_pSpilled ? m_pSpilled->size() : m_nInPlace; }
    bool empty() const { return size() == 0; }
    int32_t* begin() { return m_pSpilled ? m_pSpilled->data() : m_inPlace.data(); }
    int32_t* end() { return begin() + size(); }
    const int32_t* begin() const { return m_pSpilled ? m_pSpilled->data() : m_inPlace.data(); }
    const int32_t* end() const { return begin() + size(); }

private:
    static constexpr uint32_t kInPlace = 3;
    std::array<int32_t, kInPlace> m_inPlace{};
    uint32_t m_nInPlace = 0;
    // Holds every element once the list has outgrown its place; null until then.
    std::unique_ptr<std::vector<int32_t>> m_pSpilled;
};

static_assert(sizeof(CPieceList) == 24);
