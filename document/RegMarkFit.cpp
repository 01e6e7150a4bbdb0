#include "document/RegMarkFit.h"

#include "output/OutputSettings.h"
#include "output/RegMarkSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInchesPerMm = 0.03937007874015748;

// Printer pixels, kept as doubles so that no stored value can overflow an integer.
struct PixelRect {
    double left;
    double top;
    double right;
    double bottom;

    PixelRect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    PixelRect Grown(double d) const { return {left - d, top - d, right + d, bottom + d}; }
};

double Round(double v) {
    return std::trunc(v + 0.5);
}

// The rectangle spanned by the marks in a document h pixels high: mark 1 at the origin from the
// left and bottom edges. Distances and origin at the same scale (pixels per thousandth of a mm).
PixelRect MarkRect(const CRegMarkSettings& marks, double h, double dScale) {
    const double dOriginX = marks.m_dOriginX * dScale * 1000;
    const double dOriginY = marks.m_dOriginY * dScale * 1000;
    return {Round(dOriginX), h - Round(marks.m_dDistance13 * dScale * 1000 + dOriginY),
            Round(marks.m_dDistance12 * dScale * 1000 + dOriginX), h - Round(dOriginY)};
}

} // namespace

bool RegMarksFitPrintArea(const COutputSettings& settings, const CRegMarkSettings& marks,
                          double dPageHeight) {
    const PrinterCaps& caps = settings.m_printerCaps;
    const double k = caps.nLogPixelsX * kInchesPerMm; // printer dots per mm
    const double h = std::ceil(k * dPageHeight);

    PixelRect marksRect = MarkRect(marks, h, settings.m_nScale * k * 0.00001).Normalized();
    if (marks.m_nPattern == CRegMarkSettings::legsOutward)
        marksRect = marksRect.Grown(Round(k * marks.m_dMarkSize));
    marksRect = marksRect.Grown(Round(k * marks.m_dLineWidth * 0.5));

    const bool bMirror = settings.m_bPrintMirror != 0;
    const double ox = caps.nPhysicalOffsetX;
    const double oy = caps.nPhysicalOffsetY;
    const double pw = caps.nHorzRes;
    const double ph = caps.nVertRes;
    const double physW = caps.nPhysicalWidth;
    const double physH = caps.nPhysicalHeight;
    // The printable area in the document's pixels, seen from the document's side of the turn.
    PixelRect printable{};
    if (settings.m_nPrintRotation == 180) {
        printable.left = bMirror ? ox : physW - pw - ox;
        printable.top = h - ph - oy;
        printable.bottom = h - oy;
    } else if (settings.m_nPrintRotation == 0) {
        printable.left = bMirror ? physW - pw - ox : ox;
        printable.top = oy - physH + h;
        printable.bottom = ph - physH + oy + h;
    } else {
        return false;
    }
    printable.right = printable.left + pw;
    printable = printable.Normalized();

    // The marks fit when their rectangle is not empty and the printable area holds all of it.
    return marksRect.left < marksRect.right && marksRect.top < marksRect.bottom &&
           marksRect.left >= printable.left && marksRect.top >= printable.top &&
           marksRect.right <= printable.right && marksRect.bottom <= printable.bottom;
}
