#include "tracer/TraceConversion.h"

#include "tracer/Vector.h"

#include <algorithm>
#include <cmath>

bool CTraceConversion::Binarize() {
    m_contour.Free();
    m_points.clear();
    m_nPointCount = 0;
    if (m_source.IsEmpty() || !m_binary.Copy(m_source))
        return false;
    // A one-bit source goes through grey as well: its table thresholded alone may leave white as the
    // first entry (a scan's), and thickening and the outer-only fill read the bits as black first.
    // Its step still reports that the source was not reduced.
    const bool bOneBit = m_binary.GetBitCount() == 1;
    if ((bOneBit || m_binary.GetBitCount() == 4) && !m_binary.ToGray())
        return false;
    return m_binary.Threshold(m_nThreshold) && m_binary.ToMonochrome() && !bOneBit;
}

int32_t CTraceConversion::ThicknessToPixels(int32_t nValue, bool bInch, int32_t nPelsPerMeter,
                                            int32_t nBaseDpi) {
    int64_t nPpm = nPelsPerMeter;
    if (nPpm == 0)
        nPpm = static_cast<int64_t>(nBaseDpi * 39.37007874015748);
    nPpm = std::clamp<int64_t>(nPpm, 2835, 188976);
    const double k = bInch ? 0.000254 : 0.0001;
    return static_cast<int32_t>(static_cast<double>(nPpm) * nValue * k + 0.5);
}

int32_t CTraceConversion::DropShortLoops(std::vector<CContourPoint>& points, int32_t nCount) {
    int32_t nOut = 0, nLoopStart = 0;
    for (int32_t i = 0; i < nCount; ++i) {
        if (!points[static_cast<size_t>(i)].IsTerminator())
            continue;
        const int32_t nEntries = i - nLoopStart;
        if (nEntries >= 12) {
            std::copy(points.begin() + nLoopStart, points.begin() + i + 1, points.begin() + nOut);
            nOut += nEntries + 1;
        }
        nLoopStart = i + 1;
    }
    points.resize(static_cast<size_t>(nOut));
    return nOut;
}

bool CTraceConversion::TraceRun() {
    m_points.clear();
    m_nPointCount = 0;
    // Room for every walk: a pixel is entered at most once from each of its eight sides, and a
    // one-pixel line is walked on both of them.
    const int64_t nPixels = static_cast<int64_t>(m_contour.GetWidth()) * m_contour.GetHeight();
    const auto nLimit = static_cast<int32_t>(std::min<int64_t>(9 * nPixels + 16, INT32_MAX));
    const bool bTraced = m_contour.TraceContours(m_points, m_nPointCount, nLimit);
    if (bTraced && m_nPointCount > 0)
        m_nPointCount = DropShortLoops(m_points, m_nPointCount);
    if (!bTraced || m_nPointCount <= 0) {
        m_contour.Free();
        m_points.clear();
        m_nPointCount = 0;
        return false;
    }
    // The result is placed by the even height, so the flip keeps it.
    const int32_t nEven = m_contour.GetHeight() & ~1;
    for (CContourPoint& pt : m_points)
        if (!pt.IsTerminator())
            pt.y = nEven - pt.y;
    return true;
}

bool CTraceConversion::FitStep() {
    CVECTOR vector;
    if (!vector.SetContour(std::span(m_points.data(), static_cast<size_t>(m_nPointCount))))
        return false;
    m_pOutline.reset();
    CFitParams params;
    params.nClipWidth = m_contour.GetWidth();
    params.nClipHeight = m_contour.GetHeight();
    if (vector.Fit(params) != 0)
        return false;
    m_pOutline = std::make_unique<COtlObj>(m_contour.GetWidth(), m_contour.GetHeight(),
                                           std::move(params.types), std::move(params.points));
    return true;
}

bool CTraceConversion::Convert(int32_t nThickness, bool bInch, bool bOuterOnly, int32_t nBaseDpi) {
    if (m_binary.IsEmpty() || !m_contour.Copy(m_binary))
        return false;
    const int32_t nRadius = ThicknessToPixels(nThickness, bInch, m_binary.GetXPelsPerMeter(), nBaseDpi);
    const bool bReady = m_contour.Thicken(nRadius) && (!bOuterOnly || m_contour.KeepOuterOnly());
    if (bReady && TraceRun() && FitStep()) {
        m_nMargin = nRadius;
        return true;
    }
    m_contour.Free();
    m_points.clear();
    m_nPointCount = 0;
    return false;
}
