/*
 * Draws the grid of printable areas that a drawing would take on the printer. DrawPrinterPages
 * turns the printer's pixels into millimetres, counts the pages each way and scales every cell to
 * the preview's pixels. The lines then go through CClippedLines, which cuts them to the clip
 * before they reach the device.
 */
#include "view/PrinterPages.h"

#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>

namespace {

// A length of the printer in millimetres, rounded up to 0.1 mm.
double TenthsUp(int32_t nPixels, int32_t nPerInch, double dExtra = 0.0) {
    // The calculation is in tenths of a millimetre, and so is dExtra: 4960 pixels at 600 per inch
    // give 2099.7, rounded up to 210.0 mm, or 210.1 mm with an extra of 0.9.
    return std::ceil(nPixels * 254.0 / nPerInch + dExtra) * 0.1;
}

// Pages needed along one side: the first physical page and then printable lengths until the
// drawing's length is reached.
int PageCount(double dPhysical, double dPrintable, double dLength) {
    // There is at least one page. A physical length of 210, a printable one of 200 and a drawing
    // of 500 reach 210, 410 and 610, so three pages. dPrintable must be positive or the loop would
    // not end.
    int nCount = 1;
    for (double dTotal = dPhysical; dTotal < dLength; dTotal += dPrintable)
        ++nCount;
    return nCount;
}

// Draws horizontal and vertical lines with the device's current pen, cut to a clip whose right and
// bottom edges lie outside it.
class CClippedLines {
public:
    CClippedLines(CDeviceContext& dc, const CDeviceRect& rcClip) : m_dc(dc), m_clip(rcClip.Normalized()) {}

    void Horizontal(int32_t y, int32_t x1, int32_t x2) {
        // The ends may come in either order; a line with nothing left inside the clip is skipped.
        const int32_t nFrom = std::max(std::min(x1, x2), m_clip.left);
        const int32_t nTo = std::min(std::max(x1, x2), m_clip.right);
        if (y < m_clip.top || y >= m_clip.bottom || nFrom >= nTo)
            return;
        m_dc.MoveTo(nFrom, y);
        m_dc.LineTo(nTo, y);
    }
    void Vertical(int32_t x, int32_t y1, int32_t y2) {
        const int32_t nFrom = std::max(std::min(y1, y2), m_clip.top);
        const int32_t nTo = std::min(std::max(y1, y2), m_clip.bottom);
        if (x < m_clip.left || x >= m_clip.right || nFrom >= nTo)
            return;
        m_dc.MoveTo(x, nFrom);
        m_dc.LineTo(x, nTo);
    }

private:
    CDeviceContext& m_dc;
    CDeviceRect m_clip;
};

} // namespace

void DrawPrinterPages(CDeviceContext& dc, double dWidth, double dHeight, double dScale, CDevicePoint ptOrigin,
                      const CDeviceRect& rcClip, const PrinterCaps& caps, uint32_t crColor, int nRotation,
                      bool bMirror) {
    if (nRotation != 0 && nRotation != 180)
        return;
    // Without a printable size or a resolution there are no pages, and counting them would not end.
    if (caps.nLogPixelsX <= 0 || caps.nLogPixelsY <= 0 || caps.nHorzRes <= 0 || caps.nVertRes <= 0 ||
        !(dScale > 0.0) || !std::isfinite(dWidth) || !std::isfinite(dHeight))
        return;
    const double dPrintableWidth = TenthsUp(caps.nHorzRes, caps.nLogPixelsX);
    const double dPrintableHeight = TenthsUp(caps.nVertRes, caps.nLogPixelsY);
    const double dPhysicalWidth = TenthsUp(caps.nPhysicalWidth, caps.nLogPixelsX, 0.9);
    const double dPhysicalHeight = TenthsUp(caps.nPhysicalHeight, caps.nLogPixelsY, 0.9);
    const int nAcross = PageCount(dPhysicalWidth, dPrintableWidth, dWidth);
    const int nDown = PageCount(dPhysicalHeight, dPrintableHeight, dHeight);
    double dOffsetX = caps.nPhysicalOffsetX * 25.4 / caps.nLogPixelsX;
    double dOffsetY = caps.nPhysicalOffsetY * 25.4 / caps.nLogPixelsY;
    // The margins are then counted from the opposite edges: with 210 physical, 200 printable and
    // an offset of 4, the new offset is 6.
    if (bMirror || nRotation == 180) {
        dOffsetX = dPhysicalWidth - dPrintableWidth - dOffsetX;
        dOffsetY = dPhysicalHeight - dPrintableHeight - dOffsetY;
    }
    // Each edge is rounded from its full distance to the origin, so rounding errors do not add up
    // from page to page.
    const auto toX = [&](double dMm) { return ptOrigin.x + static_cast<int32_t>(std::lround(dMm * dScale)); };
    const auto toY = [&](double dMm) { return ptOrigin.y + static_cast<int32_t>(std::lround(dMm * dScale)); };

    const int nSaved = dc.SaveDC();
    dc.SetPen(CPen::Solid(1, crColor));
    CClippedLines lines(dc, rcClip);
    for (int nRow = 0; nRow < nDown; ++nRow) {
        for (int nColumn = 0; nColumn < nAcross; ++nColumn) {
            const int32_t nLeft = toX(dOffsetX + nColumn * dPrintableWidth);
            const int32_t nRight = toX(dOffsetX + (nColumn + 1) * dPrintableWidth);
            const int32_t nTop = toY(dOffsetY + nRow * dPrintableHeight);
            const int32_t nBottom = toY(dOffsetY + (nRow + 1) * dPrintableHeight);
            // Each cell draws its left and bottom edges; the first row adds the top and the last
            // column the right, so a shared edge is drawn once.
            lines.Vertical(nLeft, nTop, nBottom);
            if (nRow == 0)
                lines.Horizontal(nTop, nLeft, nRight);
            if (nColumn == nAcross - 1)
                lines.Vertical(nRight, nTop, nBottom);
            lines.Horizontal(nBottom, nLeft, nRight);
        }
    }
    dc.RestoreDC(nSaved);
}
