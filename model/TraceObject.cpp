/*
 * Draws a traced result as nothing but its four-cornered frame, and puts the stored bounds in
 * order without deriving them from the frame or the loops.
 */
#include "model/TraceObject.h"

#include "model/BoxBuilder.h"
#include "model/DrawPage.h"

CTraceObject::CTraceObject() {
    constexpr double kMost = 2147483647.0;
    constexpr double kLeast = -2147483648.0;
    m_ptFrame = {CPointD{kMost, kMost}, CPointD{kLeast, kMost}, CPointD{kLeast, kLeast},
                 CPointD{kMost, kLeast}};
}

void CTraceObject::RecalcBounds() {
    CBoxBuilder box;
    box.Take(m_rcBounds);
    m_rcBounds = box.Sorted();
}

bool CTraceObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    BeginDraw(dc, page, false);
    std::array<CDevicePoint, 4> device;
    for (size_t i = 0; i < device.size(); ++i)
        device[i] = page.DocToDevice(m_ptFrame[i]);
    page.SetSegmentStart(device[0]);
    // Index 4 wraps to corner 0, so the last line closes the frame.
    for (size_t i = 1; i <= device.size(); ++i)
        page.ClippedLineTo(dc, device[i % device.size()], 0);
    EndDraw(dc, page, false);
    return true;
}
