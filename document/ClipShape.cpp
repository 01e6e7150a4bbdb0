/*
 * Tests a drawing object as a clip outline, first by its type and closed state, then by the extent
 * of its bounding box, and finds the first match on a page.
 */
#include "document/ClipShape.h"

#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"

#include <algorithm>

namespace {

bool IsClosedFigure(const CDrawObject& object) {
    switch (object.GetType()) {
    case otRect:
    case otRoundRect:
    case otCircle:
        return true;
    case otPolyline:
        return static_cast<const CPolylineObject&>(object).IsClosed();
    case otSpline:
        return static_cast<const CSplineObject&>(object).IsClosed();
    case otEllipse:
        // Only the lowest bit counts: 1 and 3 are closed, 0 and 2 are not.
        return (static_cast<const CEllipseObject&>(object).m_nClosed & 1) != 0;
    default:
        return false;
    }
}

} // namespace

bool IsClipShape(const CDrawObject& object) {
    const CRectD& box = object.m_rcBounds;
    return IsClosedFigure(object) && box.maxX > box.minX && box.maxY > box.minY;
}

CDrawObject* FindClipShape(const CDrawPage& page) {
    const auto it = std::find_if(page.m_objects.begin(), page.m_objects.end(),
                                 [](const auto& pObject) { return IsClipShape(*pObject); });
    // The page still owns the object, so the pointer must not be deleted or outlive it.
    return it == page.m_objects.end() ? nullptr : it->get();
}
