#include "view/DragRelease.h"

#include "view/ToolEvents.h"

#include <cstdlib>

namespace {

// The tools whose first two points are a press each: the arc's third point is always a click.
bool IsTwoPointTool(int32_t nMode) {
    switch (nMode) {
    case tmLine:
    case tmRectangle:
    case tmRoundRect:
    case tmCircle:
    case tmArc:
    case tmEllipse:
        return true;
    default:
        return false;
    }
}

} // namespace

void CDragRelease::Arm(int32_t nMode, CDevicePoint ptPress) {
    m_ptPress.reset();
    if (IsTwoPointTool(nMode)) {
        m_ptPress = ptPress;
        m_nMode = nMode;
    }
}

bool CDragRelease::TakeRelease(int32_t nMode, CDevicePoint ptRelease) {
    const std::optional<CDevicePoint> ptPress = m_ptPress;
    m_ptPress.reset();
    return ptPress && nMode == m_nMode &&
           (std::abs(ptRelease.x - ptPress->x) > kDragDistance ||
            std::abs(ptRelease.y - ptPress->y) > kDragDistance);
}
