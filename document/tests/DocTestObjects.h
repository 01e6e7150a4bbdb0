#pragma once
// Small drawing objects for the document's tests.

#include "model/DrawPage.h"
#include "model/LineObject.h"

#include <cstdint>
#include <memory>

// A line from (x, 0) to (x + 10, 5) in the pen colour, appended to the page.
inline CLineObject& AddLine(CDrawPage& page, double x, uint32_t crPen = 0, int32_t nGroupId = -1) {
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptStart = {x, 0.0};
    pLine->m_ptEnd = {x + 10.0, 5.0};
    pLine->m_crPen = crPen;
    pLine->m_nGroupId = nGroupId;
    CLineObject& line = *pLine;
    page.m_objects.push_back(std::move(pLine));
    return line;
}

inline std::vector<int32_t> GroupIds(const CDrawPage& page) {
    std::vector<int32_t> ids;
    for (const auto& pObject : page.m_objects)
        ids.push_back(pObject->m_nGroupId);
    return ids;
}
