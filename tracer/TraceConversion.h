#pragma once
// The steps of a conversion that involve no window: binarising the source image, turning the
// thickness into a radius, tracing the contours and fitting the outline. The tracing view holds one
// and calls these steps from its commands.

#include "tracer/ContourPoint.h"
#include "tracer/Dib.h"
#include "tracer/OtlObj.h"

#include <memory>
#include <span>
#include <vector>

class CTraceConversion {
public:
    static constexpr int kDefaultThreshold = 128;
    static constexpr int kDefaultBaseDpi = 300;

    // The binary image from a copy of the source; false when a step failed (a one-bit source
    // still leaves a usable binary image).
    bool Binarize();
    // The radius in pixels of a thickness in tenths of a millimetre or hundredths of an inch, at
    // the resolution given in pixels per metre (0: the base resolution in dots per inch).
    static int32_t ThicknessToPixels(int32_t nValue, bool bInch, int32_t nPelsPerMeter, int32_t nBaseDpi);
    // Removes every loop of fewer than 12 entries; the new entry count.
    static int32_t DropShortLoops(std::vector<CContourPoint>& points, int32_t nCount);
    // Traces the contour image into the point list with y counting from the top; false, with the
    // contour discarded, when no loop remains.
    bool TraceRun();
    // The outline fitted to the point list.
    bool FitStep();
    // The whole conversion from the binary image; the margin becomes the radius.
    bool Convert(int32_t nThickness, bool bInch, bool bOuterOnly, int32_t nBaseDpi = kDefaultBaseDpi);

    CDIB m_source;
    CDIB m_binary;
    CDIB m_contour;
    std::vector<CContourPoint> m_points;
    int32_t m_nPointCount = 0;
    std::unique_ptr<COtlObj> m_pOutline;
    int32_t m_nMargin = 0;
    int m_nThreshold = kDefaultThreshold;
};
