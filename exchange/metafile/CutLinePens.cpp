/*
 * Keeps a fixed table of marker pens, measured in points, and turns a row of it into matching
 * criteria in millimetres, scaled by the metafile's horizontal resolution alone.
 */
#include "exchange/metafile/CutLinePens.h"

#include "exchange/metafile/MetaFileDC.h"

namespace {

constexpr double kMmPerPoint = 0.35277777777777775;
// Millimetres per unit of a picture of 288 units per inch, the resolution the widths are set for.
constexpr double kMmPerUnitAt288 = 0.08819444444444444;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

} // namespace

const std::array<CCutLinePen, 8>& CutLinePens() {
    static const std::array<CCutLinePen, 8> pens{{
        {0, 0, Rgb(249, 250, 250), 0, 0.25, 0.01},
        {1, 0, Rgb(250, 249, 250), 0, 0.5, 0.01},
        {0, 0, Rgb(250, 250, 249), 0, 0.75, 0.01},
        {0, 0, Rgb(249, 250, 249), 0, 1.0, 0.01},
    }};
    return pens;
}

CMetaPenCriteria CutLinePenCriteria(const CCutLinePen& pen, const CMetaFileDC& metaFile) {
    int32_t nResolutionX = 0;
    int32_t nResolutionY = 0;
    metaFile.GetResolution(nResolutionX, nResolutionY);
    double dResolution = nResolutionX;
    CDeviceSize pixels;
    CDeviceSize millimetres;
    if (dResolution == 0.0 && metaFile.GetDeviceSize(&pixels, &millimetres) == 0 && millimetres.cx != 0)
        dResolution = pixels.cx * 25.4 / millimetres.cx;
    // The factor comes to resolution / 288: at 576 units per inch it is 2, so 0.5 points become
    // about 0.353 mm. With no resolution to be had it is 0, and so are the width and its
    // tolerance.
    const double dFactor = dResolution == 0.0 ? 0.0 : kMmPerUnitAt288 / (25.4 / dResolution);
    return {pen.nStyle, pen.dWidth * kMmPerPoint * dFactor, pen.dWidthTolerance * kMmPerPoint * dFactor,
            pen.crColor, pen.nColorTolerance};
}
