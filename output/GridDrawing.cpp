/*
 * Draws the page's grid by turning a spacing in millimetres into a step in pixels and the step
 * into lists of columns and rows. DrawGrid calls GridPositions once for each axis, with the page's
 * left and bottom edges as origins, and touches the context only when both lists are ready. The
 * origin may lie outside the covered range, so a partly covered page gets the same positions as a
 * full one.
 */
#include "output/GridDrawing.h"

#include "output/GridSetting.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>

// With origin 10, step 2.5 and range [0, 20), the first walk finds 8, 5, 3, 0 and the second 10,
// 12, 15, 17.
std::vector<int32_t> GridPositions(int32_t nOrigin, double dStep, int32_t nLow, int32_t nHigh) {
    std::vector<int32_t> positions;
    // The negated test also rejects NaN. A step of at least 1 moves every index by a pixel or
    // more, so no position repeats and both walks end.
    if (!(dStep >= 1.0) || !std::isfinite(dStep) || nHigh <= nLow)
        return positions;
    const auto offset = [dStep](int64_t k) { return static_cast<int64_t>(std::floor(double(k) * dStep)); };
    // floor(k × step) <= k × step, so no index below distance / step reaches the range.
    const auto firstIndex = [dStep](double dDistance) {
        return std::max<int64_t>(0, static_cast<int64_t>(std::floor(dDistance / dStep)));
    };
    // Left of (or above) the origin, walking away from it, then right of (or below) it.
    for (int64_t k = std::max<int64_t>(1, firstIndex(double(nOrigin) - nHigh));; ++k) {
        const int64_t nPos = nOrigin - offset(k);
        if (nPos < nLow)
            break;
        // The first index is only a lower bound, so its position may still lie at or past nHigh
        // and is skipped.
        if (nPos < nHigh)
            positions.push_back(static_cast<int32_t>(nPos));
    }
    std::reverse(positions.begin(), positions.end());
    for (int64_t k = firstIndex(double(nLow) - nOrigin);; ++k) {
        const int64_t nPos = nOrigin + offset(k);
        if (nPos >= nHigh)
            break;
        if (nPos >= nLow)
            positions.push_back(static_cast<int32_t>(nPos));
    }
    return positions;
}

void DrawGrid(CDeviceContext* pDC, const CGridSetting& grid, const CDeviceRect& rcPage,
              const CDeviceRect& rcCover, uint32_t crLine, double dScale) {
    if (!pDC || !grid.m_bShowGrid)
        return;
    if (grid.m_nGridType != CGridSetting::gridLines && grid.m_nGridType != CGridSetting::gridDots)
        return;
    const double dStep = grid.m_dSpacing * dScale;
    if (!(dStep >= kMinGridStepPixels) || !std::isfinite(dStep))
        return;
    const CDeviceRect rc = rcCover.Normalized();
    const CDeviceRect page = rcPage.Normalized();
    const std::vector<int32_t> columns = GridPositions(page.left, dStep, rc.left, rc.right);
    const std::vector<int32_t> rows = GridPositions(page.bottom, dStep, rc.top, rc.bottom);
    if (grid.m_nGridType == CGridSetting::gridDots) {
        // A row of dots at a time, which a surface may set in one go.
        std::vector<CDevicePoint> dots(columns.size());
        for (const int32_t y : rows) {
            std::transform(columns.begin(), columns.end(), dots.begin(), [y](int32_t x) {
                return CDevicePoint{x, y};
            });
            pDC->SetPixels(dots, kGridDotColor);
        }
        // The pen has not been changed yet, so there is nothing to put back.
        return;
    }
    const CPen oldPen = pDC->GetPen();
    pDC->SetPen(CPen::Solid(1, crLine));
    for (const int32_t x : columns) {
        pDC->MoveTo(x, rc.top);
        pDC->LineTo(x, rc.bottom);
    }
    for (const int32_t y : rows) {
        pDC->MoveTo(rc.left, y);
        pDC->LineTo(rc.right, y);
    }
    pDC->SetPen(oldPen);
}
