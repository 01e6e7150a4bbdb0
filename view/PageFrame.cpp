#include "view/PageFrame.h"

#include "platform/DeviceContext.h"

void DrawPageFrame(CDeviceContext& dc, const CDeviceRect& rcPage, uint32_t crColor, int nShadow) {
    const int nSaved = dc.SaveDC();
    dc.SetRasterOp(CDeviceContext::RasterOp::copyPen);
    dc.SetPen(CPen::Null());
    dc.SetBrush(CBrush::Solid(crColor));
    // Without a pen a rectangle fills one pixel short of its right and bottom edges.
    const int32_t nRight = rcPage.right + nShadow + 1;
    const int32_t nBottom = rcPage.bottom + nShadow + 1;
    dc.Rectangle({rcPage.right, rcPage.top + nShadow, nRight, nBottom});
    dc.Rectangle({rcPage.left + nShadow, rcPage.bottom, nRight, nBottom});
    dc.SetPen(CPen::Solid(1, crColor));
    dc.SetBrush(CBrush::Null());
    dc.Rectangle(rcPage);
    dc.RestoreDC(nSaved);
}
