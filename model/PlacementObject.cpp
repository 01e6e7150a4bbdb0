/*
 * Outlines the four corners of m_ptFrame, the same corners that give the bounds, and closes the
 * outline by wrapping back to corner 0.
 */
#include "model/PlacementObject.h"

#include "model/BoxBuilder.h"

void CPlacementObject::RecalcBounds() {
    CBoxBuilder box;
    for (const CPointD& pt : m_ptFrame)
        box.Take(pt);
    m_rcBounds = box.Sorted();
}

bool CPlacementObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    BeginDraw(dc, page, true);
    std::array<CDevicePoint, 4> device;
    for (size_t i = 0; i < device.size(); ++i)
        device[i] = page.DocToDevice(m_ptFrame[i]);
    if (m_bSelected) {
        // The clipped calls take their start from SetSegmentStart, as the plain ones do from
        // MoveTo.
        page.SetSegmentStart(device[0]);
        for (size_t i = 1; i <= device.size(); ++i)
            page.ClippedLineTo(dc, device[i % device.size()], 0);
    } else {
        page.MoveTo(dc, device[0]);
        for (size_t i = 1; i <= device.size(); ++i)
            page.LineTo(dc, device[i % device.size()]);
    }
    EndDraw(dc, page, true);
    return true;
}
