/*
 * Answers group membership by a linear search through the page indices.
 */
#include "document/GroupRecord.h"

#include <algorithm>

bool CGroupRecord::Contains(int32_t nPageIndex) const {
    return std::ranges::find(m_indices, nPageIndex) != m_indices.end();
}
