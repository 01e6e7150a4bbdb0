/*
 * Works out, in millimetres, where frames, the document, print pages and the cut area lie, and
 * writes the results into the settings it reads from. ComputeLayout runs the common, print and
 * cutting stages in that order and stops at the first that fails. The stages share the scale and
 * the margins, and get their rectangles from FillPlacements, with y growing upward from the
 * bottom-left.
 */
#include "output/OutputLayout.h"

#include "output/OutputSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// More rectangles than this in one layout are treated as a lack of memory: such counts come only
// from settings that no dialog accepts, and filling them would exhaust it.
constexpr int64_t kMaxRectangles = 1 << 20;

struct Margins {
    double ox = 0; // offset, mm
    double oy = 0;
    double b = 0; // weed border, mm
};

// Stored values are hundredths of a millimetre, so 250 becomes 2.5. What is switched off stays 0,
// which lets the stages add the margins without testing the switches.
Margins GetMargins(const COutputSettings& settings) {
    Margins margins;
    if (settings.m_bOffset) {
        margins.ox = settings.m_nOffsetX / 100.0;
        margins.oy = settings.m_nOffsetY / 100.0;
    }
    if (settings.m_bWeedBorder) {
        margins.b = settings.m_nWeedBorderWidth / 100.0;
    }
    return margins;
}

// The scale is stored in percent: 50 gives 0.5.
double GetScale(const COutputSettings& settings) {
    return settings.m_nScale / 100.0;
}

// Counts the pieces of length dFirst, then dStep each, that cover dExtent; dCovered is what they
// cover. dStep must be positive. False when the count exceeds the limit.
bool CountPieces(double dExtent, double dFirst, double dStep, int32_t& nCount, double& dCovered) {
    // There is at least one piece, even for an empty extent. An extent of 250 with a first piece
    // of 100 and a step of 90 covers 100, 190, then 280: three pieces.
    nCount = 1;
    dCovered = dFirst;
    while (dCovered < dExtent) {
        dCovered += dStep;
        if (++nCount > kMaxRectangles) {
            return false;
        }
    }
    return true;
}

// Printer pixels to millimetres, rounded up to whole tenths; dExtra is added before rounding.
double PixelsToMm(int32_t nPixels, int32_t nDpi, double dExtra = 0) {
    // An inch is 254 tenths of a millimetre. 100 pixels at 600 dpi are 42.33 tenths, rounded up to
    // 4.3 mm; with 0.9 added they become 4.4 mm.
    return std::ceil(nPixels * 254.0 / nDpi + dExtra) * 0.1;
}

// Tiling needs a tile larger than its overlap in both directions, or the tiles never cover the
// medium.
bool IsTilingUsable(const COutputSettings& settings) {
    // The overlap is in whole millimetres but the tile size in hundredths, hence the factor; 64
    // bits keep the product from overflowing.
    const int64_t nOverlap = static_cast<int64_t>(settings.m_nOverlap) * 100;
    return settings.m_nTileWidth > 0 && settings.m_nTileHeight > 0 && settings.m_nOverlap >= 0 &&
           nOverlap < settings.m_nTileWidth && nOverlap < settings.m_nTileHeight;
}

int32_t Twice(int32_t value) {
    // Doubled in 64 bits and then clamped, so that a large value stops at the limit instead of
    // overflowing.
    const int64_t twice = 2 * static_cast<int64_t>(value);
    return static_cast<int32_t>(
        std::clamp<int64_t>(twice, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

LayoutResult RunCommonStage(COutputSettings& settings) {
    const double s = GetScale(settings);
    const Margins m = GetMargins(settings);
    // The offset counts once and the border on both sides: 200 mm at 50 percent with offset 5 and
    // border 2 gives 100 + 5 + 4 = 109.
    const double dFrameWidth = settings.GetCutWidth() * s + m.ox + 2 * m.b;
    const double dFrameHeight = settings.GetCutHeight() * s + m.oy + 2 * m.b;

    if (settings.m_bTiling && !IsTilingUsable(settings)) {
        // Tiling is switched off in the settings themselves, so the caller finds it off
        // afterwards.
        settings.m_bTiling = 0;
    }
    double w = dFrameWidth;
    double h = dFrameHeight;
    double tw = 0;
    double tl = 0;
    double v = 0;
    // Stands for the single frame without tiling; CountPieces overwrites both counts otherwise.
    settings.m_nTilesX = 1;
    settings.m_nTilesY = 1;
    if (settings.m_bTiling) {
        tw = settings.m_nTileWidth / 100.0;
        tl = settings.m_nTileHeight / 100.0;
        v = settings.m_nOverlap;
        // Each further tile adds only its size less the overlap, and IsTilingUsable has made sure
        // that this is positive.
        if (!CountPieces(dFrameWidth, tw, tw - v, settings.m_nTilesX, w) ||
            !CountPieces(dFrameHeight, tl, tl - v, settings.m_nTilesY, h)) {
            return LayoutResult::insufficientMemory;
        }
    }
    settings.m_dCoveredWidth = w;
    settings.m_dCoveredHeight = h;

    const double dw = settings.GetRotatedDocWidth() * s;
    const double dh = settings.GetRotatedDocHeight() * s;
    settings.m_dScaledDocWidth = dw;
    settings.m_dScaledDocHeight = dh;
    settings.m_ptReference = CPointD{0, 0};

    // The negative gap lets neighbouring tiles overlap by v, so that together they span exactly
    // the covered size.
    const bool bFilled = settings.m_bTiling ? FillPlacements(settings.m_pageFrames, tw, tl, 0, 0,
                                                             settings.m_nTilesX, settings.m_nTilesY, -v, -v)
                                            : FillPlacements(settings.m_pageFrames, dFrameWidth, dFrameHeight,
                                                             0, 0, 1, 1, 0, 0);
    if (!bFilled) {
        return LayoutResult::insufficientMemory;
    }

    if (settings.m_bWeedBorder) {
        // The border frame starts at the offset and surrounds the document. A single rectangle
        // cannot exceed the limit, so the result is not tested.
        FillPlacements(settings.m_weedFrames, dw + 2 * m.b, dh + 2 * m.b, m.ox, m.oy, 1, 1, 0, 0);
        settings.m_nWeedMarginX2 = Twice(settings.m_nWeedBorderWidth);
        settings.m_nWeedMarginY2 = settings.m_nWeedMarginX2;
    } else {
        settings.m_weedFrames.clear();
        settings.m_nWeedMarginX2 = 0;
        settings.m_nWeedMarginY2 = 0;
    }

    FillPlacements(settings.m_placements, dw, dh, m.ox + m.b, m.oy + m.b, 1, 1, 0, 0);
    return LayoutResult::ok;
}

LayoutResult RunPrintStage(COutputSettings& settings, bool bPrinting) {
    const double s = GetScale(settings);
    const Margins m = GetMargins(settings);
    const double dPaperWidth = settings.GetOrientedPaperWidth() * s;
    const double dPaperHeight = settings.GetOrientedPaperHeight() * s;
    const double w = dPaperWidth + m.ox + 2 * m.b;
    const double h = dPaperHeight + m.oy + 2 * m.b;

    const PrinterCaps& caps = settings.m_printerCaps;
    // A zero resolution would divide by zero, and a printable size of zero or less would give
    // CountPieces a step that never reaches the extent.
    if (caps.nLogPixelsX <= 0 || caps.nLogPixelsY <= 0 || caps.nHorzRes <= 0 || caps.nVertRes <= 0) {
        return LayoutResult::invalidPrinterCaps;
    }
    const double pw = PixelsToMm(caps.nHorzRes, caps.nLogPixelsX);
    const double ph = PixelsToMm(caps.nVertRes, caps.nLogPixelsY);
    const double pwf = PixelsToMm(caps.nPhysicalWidth, caps.nLogPixelsX, 0.9);
    const double phf = PixelsToMm(caps.nPhysicalHeight, caps.nLogPixelsY, 0.9);
    // The first page counts with its full physical size, later ones with the printable size: 210
    // and then 200 cover 500 as 210, 410, 610, which is three pages.
    if (!CountPieces(w, pwf, pw, settings.m_nPrintPagesX, settings.m_dPrintWidth) ||
        !CountPieces(h, phf, ph, settings.m_nPrintPagesY, settings.m_dPrintHeight)) {
        return LayoutResult::insufficientMemory;
    }

    bool bRotated = false;
    bool bMirrored = false;
    // When printing, rotation and mirroring leave the margins alone, and other angles are not
    // refused.
    if (!bPrinting) {
        if (settings.m_nPrintRotation != 0 && settings.m_nPrintRotation != 180) {
            return LayoutResult::printRotationNotSupported;
        }
        bRotated = settings.m_nPrintRotation == 180;
        bMirrored = settings.m_bPrintMirror != 0;
    }
    // A half turn and a mirror each swap left and right, so both together cancel out. With a
    // physical width of 5000, a printable width of 4800 and an offset of 80, the swapped margin is
    // 120.
    const int32_t nLeft = bRotated != bMirrored ? caps.nPhysicalWidth - caps.nHorzRes - caps.nPhysicalOffsetX
                                                : caps.nPhysicalOffsetX;
    const int32_t nTop =
        bRotated ? caps.nPhysicalHeight - caps.nVertRes - caps.nPhysicalOffsetY : caps.nPhysicalOffsetY;
    // The pages are placed from the bottom, so the margin needed is what the top one leaves over.
    const int32_t nBottom = caps.nPhysicalHeight - caps.nVertRes - nTop;
    const double lm = PixelsToMm(nLeft, caps.nLogPixelsX);
    const double bm = PixelsToMm(nBottom, caps.nLogPixelsY);
    if (!FillPlacements(settings.m_printPages, pw, ph, lm, bm, settings.m_nPrintPagesX,
                        settings.m_nPrintPagesY, 0, 0)) {
        return LayoutResult::insufficientMemory;
    }

    settings.m_dPrintScaledWidth = dPaperWidth;
    settings.m_dPrintScaledHeight = dPaperHeight;
    settings.m_ptPrintReference = CPointD{0, 0};
    // Only when printing does a half turn reverse the offset; otherwise it acts through the page
    // margins above.
    const bool bNegate = bPrinting && settings.m_nPrintRotation == 180;
    const double ox = bNegate ? -m.ox : m.ox;
    const double oy = bNegate ? -m.oy : m.oy;
    FillPlacements(settings.m_printPlacements, dPaperWidth, dPaperHeight, m.b + ox, m.b + oy, 1, 1, 0, 0);
    return LayoutResult::ok;
}

void RunCuttingStage(COutputSettings& settings) {
    const double s = GetScale(settings);
    const Margins m = GetMargins(settings);
    const double dPaperWidth = settings.GetOrientedPaperWidth() * s;
    const double dPaperHeight = settings.GetOrientedPaperHeight() * s;
    settings.m_dCutWidth = dPaperWidth + m.ox + 2 * m.b;
    settings.m_dCutHeight = dPaperHeight + m.oy + 2 * m.b;
    settings.m_dCutScaledWidth = dPaperWidth;
    settings.m_dCutScaledHeight = dPaperHeight;
    settings.m_ptCutReference = CPointD{0, 0};
    FillPlacements(settings.m_cutLayout, dPaperWidth, dPaperHeight, m.ox + m.b, m.oy + m.b, 1, 1, 0, 0);
}

} // namespace

// Fills row by row from the top, left to right. For 2 × 2 pieces of 100 with gaps of -10 at origin
// 0, the top is 200 - 10 = 190, the first rectangle spans y 90 to 190 and the lower row 0 to 100.
bool FillPlacements(std::vector<CRectD>& placements, double w, double h, double x0, double y0, int nColumns,
                    int nRows, double dGapX, double dGapY) {
    // Cleared before the limit is tested, so a refused layout leaves an empty list.
    placements.clear();
    if (static_cast<int64_t>(nColumns) * nRows > kMaxRectangles) {
        return false;
    }
    // A negative count is taken as 0, since it would turn into a huge size.
    placements.reserve(static_cast<size_t>(std::max(0, nColumns) * std::max(0, nRows)));
    double top = y0 + nRows * h + (nRows - 1) * dGapY;
    for (int row = 0; row < nRows; ++row) {
        double left = x0;
        for (int column = 0; column < nColumns; ++column) {
            placements.push_back(CRectD{left, top - h, left + w, top});
            left += w + dGapX;
        }
        top -= h + dGapY;
    }
    return true;
}

// The stages write as they go, so after a failure the settings keep the results worked out until
// then.
LayoutResult ComputeLayout(COutputSettings& settings, bool bPrinting) {
    try {
        LayoutResult result = RunCommonStage(settings);
        if (result == LayoutResult::ok) {
            result = RunPrintStage(settings, bPrinting);
        }
        if (result == LayoutResult::ok) {
            RunCuttingStage(settings);
        }
        return result;
    } catch (const std::bad_alloc&) {
        // Running out of memory while a list grows gives the same result as exceeding
        // kMaxRectangles.
        return LayoutResult::insufficientMemory;
    }
}
