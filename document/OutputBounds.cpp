/*
 * Unites the bounds of the objects that are cut and moves the result clear of negative page
 * extents.
 */
#include "document/OutputBounds.h"

#include "model/DrawObject.h"
#include "model/DrawPage.h"

#include <algorithm>

namespace {

bool IsAllZero(const CRectD& r) {
    return r.minX == 0.0 && r.minY == 0.0 && r.maxX == 0.0 && r.maxY == 0.0;
}

} // namespace

CRectD GetOutputBounds(const CDrawPage& page) {
    CRectD bounds{};
    bool bAny = false;
    for (const auto& pObject : page.m_objects) {
        if (!pObject->m_bOutput || pObject->m_bDeleted)
            continue;
        bAny = true;
        const CRectD& box = pObject->m_rcBounds;
        // An empty box counts only as a start.
        if (IsAllZero(bounds)) {
            // Uniting with the all-zero start instead would pull the bounds to the origin.
            bounds = box;
        } else if (!IsAllZero(box)) {
            bounds = {std::min(bounds.minX, box.minX), std::min(bounds.minY, box.minY),
                      std::max(bounds.maxX, box.maxX), std::max(bounds.maxY, box.maxY)};
        }
    }
    if (!bAny)
        return bounds;
    // A minimum of -10 takes a box edge from 5 to 15; a positive minimum moves nothing.
    const double dx = std::min(page.m_ptExtMin.x, 0.0);
    const double dy = std::min(page.m_ptExtMin.y, 0.0);
    return {bounds.minX - dx, bounds.minY - dy, bounds.maxX - dx, bounds.maxY - dy};
}
