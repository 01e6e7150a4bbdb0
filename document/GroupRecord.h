#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One group of the document: the page indices of its members, ascending.
class CGroupRecord {
public:
    explicit CGroupRecord(std::vector<int32_t> indices) : m_indices(std::move(indices)) {}
    CGroupRecord(CGroupRecord&&) = default;
    CGroupRecord& operator=(CGroupRecord&&) = default;

    int32_t GetCount() const { return static_cast<int32_t>(m_indices.size()); }
    const std::vector<int32_t>& GetIndices() const { return m_indices; }
    bool Contains(int32_t nPageIndex) const;

private:
    std::vector<int32_t> m_indices;
};
