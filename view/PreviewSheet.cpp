/*
 * Computes the preview's pixel rectangles, paints its paper and turns tile rectangles into page
 * objects. The functions share no state and can be called in any order. Sizes start at (0, 0), and
 * PaintPaper adds the origin only when it draws.
 */
#include "view/PreviewSheet.h"

#include "model/DrawPage.h"
#include "model/RectObject.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

CDeviceRect MakeSizeRect(int32_t cx, int32_t cy) {
    return CDeviceRect{0, 0, cx, cy}.Normalized();
}

CDeviceRect GetScaledPageRect(double dWidth, double dHeight, double dScale, int nRotation) {
    // Only exactly 90 and 270 exchange the sides: 210 x 297 at scale 0.5 and 90 degrees gives 149
    // x 105, as 148.5 rounds up.
    if (nRotation == 90 || nRotation == 270)
        std::swap(dWidth, dHeight);
    return {0, 0, static_cast<int32_t>(std::ceil(dWidth * dScale)),
            static_cast<int32_t>(std::ceil(dHeight * dScale))};
}

void PaintPaper(CDeviceContext& dc, int32_t ox, int32_t oy, int32_t nWidth, int32_t nHeight,
                const CDeviceRect& rcClip, uint32_t crColor) {
    // The clip is measured from the paper's corner, so the cut comes before the move by (ox, oy).
    const CDeviceRect clip = rcClip.Normalized();
    const CDeviceRect paper{std::max(0, clip.left), std::max(0, clip.top), std::min(nWidth, clip.right),
                            std::min(nHeight, clip.bottom)};
    if (paper.IsEmpty())
        return;
    const int nSaved = dc.SaveDC();
    // A pen of the fill's colour covers the right and bottom edges a null pen would leave out.
    dc.SetPen(CPen::Solid(0, crColor));
    dc.SetBrush(CBrush::Solid(crColor));
    dc.Rectangle({paper.left + ox, paper.top + oy, paper.right + ox, paper.bottom + oy});
    dc.RestoreDC(nSaved);
}

bool AddRectObjects(CDrawPage& page, std::span<const CRectD> rectangles, int32_t nColorIndex) {
    for (const CRectD& rect : rectangles) {
        auto pRect = std::make_unique<CRectObject>();
        // The corners run round the rectangle from its lowest x and y, so that neighbours in the
        // array share a side.
        pRect->m_ptCorner = {CPointD{rect.minX, rect.minY}, CPointD{rect.maxX, rect.minY},
                             CPointD{rect.maxX, rect.maxY}, CPointD{rect.minX, rect.maxY}};
        pRect->m_ptFrame = pRect->m_ptCorner;
        pRect->m_nColorIndex = nColorIndex;
        pRect->RecalcBounds();
        page.m_objects.push_back(std::move(pRect));
    }
    return !rectangles.empty();
}
