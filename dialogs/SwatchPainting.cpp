#include "dialogs/SwatchPainting.h"

#include "platform/ColorRef.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = RgbColor(255, 0, 0);

} // namespace

void FillDeviceRect(CDeviceContext& dc, const CDeviceRect& rect, uint32_t crColor) {
    // A pen of the fill's colour covers the right and bottom edges a null pen would leave out.
    dc.SetPen(CPen::Solid(0, crColor));
    dc.SetBrush(CBrush::Solid(crColor));
    dc.Rectangle(rect);
}

void PaintNoneMark(CDeviceContext& dc, const CDeviceRect& rect, int32_t nPenWidth) {
    FillDeviceRect(dc, rect, kWhite);
    dc.SetPen(CPen::Solid(nPenWidth, kRed));
    dc.MoveTo(rect.left, rect.bottom - 1);
    dc.LineTo(rect.right - 1, rect.top);
}

uint32_t ColorRefOf(const QColor& color) {
    return RgbColor(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

QColor QColorOf(uint32_t crColor) {
    return QColor(GetRValue(crColor), GetGValue(crColor), GetBValue(crColor));
}
