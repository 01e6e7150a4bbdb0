#pragma once
// The segments of a weld grouped by their exact value. The copies of one segment, in a row or anywhere in
// the array, meet every other segment alike, so the cut search measures each value once and counts its
// copies where the cap on cut points needs them.

#include "welding/CopiedSegments.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CSegmentClasses {
public:
    static constexpr int32_t kNoClass = -1;

    // Lines only: other kinds take no class, as they meet nothing.
    explicit CSegmentClasses(const CopiedSegments& input);

    size_t ClassCount() const { return m_copyCounts.size(); }
    int32_t ClassOf(size_t entry) const { return m_classOf[entry]; }
    // The entries of input.segments holding the class's value, ascending.
    std::span<const int32_t> Members(int32_t nClass) const {
        const auto c = static_cast<size_t>(nClass);
        return {m_members.data() + m_memberEnds[c], m_members.data() + m_memberEnds[c + 1]};
    }
    // The lowest entry, which the class's order follows.
    int32_t FirstOf(int32_t nClass) const {
        return m_members[static_cast<size_t>(m_memberEnds[static_cast<size_t>(nClass)])];
    }
    // The copies of the class's value in the whole array.
    uint64_t CopyCount(int32_t nClass) const { return m_copyCounts[static_cast<size_t>(nClass)]; }

private:
    std::vector<int32_t> m_classOf;
    std::vector<int32_t> m_members;
    std::vector<int32_t> m_memberEnds;
    std::vector<uint64_t> m_copyCounts;
};
