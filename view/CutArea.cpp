/*
 * Works out one rectangle and draws its outline. Sheet and area are shifted by the same offset,
 * and a carrier sheet is trimmed at its edges. Unless marks are in use, the area's size less the
 * margins is laid from the sheet corner chosen by the cut rotation, then clipped to the trimmed
 * sheet.
 */
#include "view/CutArea.h"

#include "common/SettingsContext.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool HasCarrierSheet(int nModel) {
    return (nModel >= 103 && nModel <= 106) || nModel == 204 || nModel == 205;
}

bool IsSmallCutter(int nModel) {
    return nModel == 101 || nModel == 102 || (nModel >= 201 && nModel <= 205);
}

CDeviceRect Prepared(const CDeviceRect& rect, CDevicePoint offset) {
    const CDeviceRect box = rect.Normalized().OutlineBox();
    return {box.left + offset.x, box.top + offset.y, box.right + offset.x, box.bottom + offset.y};
}

// The margins (across, down) in pixels by model and orientation.
std::pair<int32_t, int32_t> Margins(const CCutAreaInputs& in, const CDeviceRect& area) {
    // Adding 0.5 rounds to the nearest pixel: 25 mm at zoom 1.5 is 37.5 and gives 38.
    const auto px = [&](double dMm) { return static_cast<int32_t>(dMm * in.m_dZoom + 0.5); };
    // For the small cutters the setting decides between the two sheet types, so at most one of
    // bLetter and bA4 is true.
    const bool bLetter = in.m_nModel == 104 || in.m_nModel == 106 ||
                         (IsSmallCutter(in.m_nModel) && GetSettingsContext().m_bLetterPlotter);
    const bool bA4 = in.m_nModel == 103 || in.m_nModel == 105 ||
                     (IsSmallCutter(in.m_nModel) && !GetSettingsContext().m_bLetterPlotter);
    // Tested before the model, so a carrier job has no margins whatever the model; DrawCutArea
    // trims the sheet instead.
    if (in.m_bCarrier)
        return {0, 0};
    if (in.m_nModel == 1 || in.m_nModel == 2 || (in.m_nModel >= 501 && in.m_nModel <= 503))
        return in.m_bLandscape ? std::pair{px(50), px(20)} : std::pair{px(20), px(50)};
    if (bLetter || bA4) {
        const int32_t nFull = px(bLetter ? 215.9 : 210.0);
        const int32_t nSide = px(bLetter ? 16.0 : 10.0);
        // The sheet type's width runs down the page in landscape, so the height is measured there.
        const int32_t nAcross = (in.m_bLandscape ? area.bottom - area.top : area.right - area.left);
        // An area narrower than the sheet type takes its shortfall off the side margin.
        const int32_t nShortfall = std::max<int32_t>(0, nFull - nAcross);
        // At zoom 1 with the 210 sheet, an area 205 across is 5 short and keeps a margin of 5, so
        // 200 remain; at 195 the margin stops at 0.
        const int32_t nShort = std::max<int32_t>(0, nSide - nShortfall);
        return in.m_bLandscape ? std::pair{px(25), nShort} : std::pair{nShort, px(25)};
    }
    return {px(10), px(10)};
}

} // namespace

void DrawCutArea(CDeviceContext& dc, const CCutAreaInputs& in) {
    CDeviceRect sheet = Prepared(in.m_sheet, in.m_offset);
    const CDeviceRect area = Prepared(in.m_area, in.m_offset);
    if (in.m_bCarrier && HasCarrierSheet(in.m_nModel)) {
        // Rounded up, so the strip is never thinner than 5 mm: zoom 1.5 gives 8 pixels.
        const int32_t m = static_cast<int32_t>(std::ceil(5.0 * in.m_dZoom));
        const bool bLetterSheet = in.m_nModel == 104 || in.m_nModel == 106 || in.m_nModel == 205;
        const double dThreshold = (bLetterSheet ? 215.9 : 210.0) * in.m_dZoom;
        if (in.m_bLandscape) {
            sheet.bottom -= m;
            // Measured on the input sheet, because the local one has already lost a strip. Only a
            // sheet of at least the full width loses the second strip as well.
            if (in.m_sheet.Normalized().bottom - in.m_sheet.Normalized().top >= dThreshold)
                sheet.top += m;
        } else {
            sheet.left += m;
            if (in.m_sheet.Normalized().right - in.m_sheet.Normalized().left >= dThreshold)
                sheet.right -= m;
        }
    }
    CDeviceRect frame = area;
    if (!in.m_bMarksInUse) {
        auto [mx, my] = Margins(in, area);
        // Margins knows nothing of the rotation; a quarter turn exchanges its two values, while
        // the area's width and height are used as given.
        if (in.m_nCutRotation == 90 || in.m_nCutRotation == 270)
            std::swap(mx, my);
        const int32_t nWidth = (area.right - area.left) - mx;
        const int32_t nHeight = (area.bottom - area.top) - my;
        // The corners are top left for 90, top right for 180, bottom right for 270 and bottom left
        // for anything else.
        switch (in.m_nCutRotation) {
        case 90:
            frame = {sheet.left, sheet.top, sheet.left + nWidth, sheet.top + nHeight};
            break;
        case 180:
            frame = {sheet.right - nWidth, sheet.top, sheet.right, sheet.top + nHeight};
            break;
        case 270:
            frame = {sheet.right - nWidth, sheet.bottom - nHeight, sheet.right, sheet.bottom};
            break;
        default:
            frame = {sheet.left, sheet.bottom - nHeight, sheet.left + nWidth, sheet.bottom};
            break;
        }
        // The size comes from the area, which may be larger than the sheet.
        frame = {std::max(frame.left, sheet.left), std::max(frame.top, sheet.top),
                 std::min(frame.right, sheet.right), std::min(frame.bottom, sheet.bottom)};
    }
    // Saved so that the caller gets its own pen back.
    const int nSaved = dc.SaveDC();
    dc.SetPen(CPen::Solid(1, kCutAreaColor));
    dc.MoveTo(frame.left, frame.top);
    dc.LineTo(frame.right, frame.top);
    dc.LineTo(frame.right, frame.bottom);
    dc.LineTo(frame.left, frame.bottom);
    dc.LineTo(frame.left, frame.top);
    dc.RestoreDC(nSaved);
}
