#include "app/PageFrame.h"

#include "platform/DeviceContext.h"

void DrawPageFrame(CDeviceContext& dc, const CDeviceRect& rcPage) {
    const int nSaved = dc.SaveDC();
    dc.SetRasterOp(CDeviceContext::RasterOp::copyPen);
    dc.SetPen(CPen::Null());
    dc.SetBrush(CBrush::Solid(kPageShadowColor));
    // Rectangle fills one pixel short with the null pen: one more keeps the shadow 3 pixels wide.
    dc.Rectangle({rcPage.right, rcPage.top + kPageShadowPixels, rcPage.right + kPageShadowPixels + 1,
                  rcPage.bottom + kPageShadowPixels + 1});
    dc.Rectangle({rcPage.left + kPageShadowPixels, rcPage.bottom, rcPage.right + kPageShadowPixels + 1,
                  rcPage.bottom + kPageShadowPixels + 1});
    dc.SetPen(CPen::Solid(1, 0));
    dc.SetBrush(CBrush::Solid(0xFFFFFF));
    dc.Rectangle(rcPage);
    dc.RestoreDC(nSaved);
}
