/*
 * Builders that fill an object's public fields directly and then run its own recalculation
 * methods, handing ownership to the caller. The defining values go in first, because the derived
 * frames, arcs, glyphs and bounds are computed from them. A test that changes a field afterwards
 * has to repeat the matching recalculation itself.
 */
#pragma once
// One object of each kind for the drag tests, built as the tools and the loader leave them.

#include "model/EllipseObject.h"
#include "model/ImageObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "model/SplineObject.h"
#include "model/TextObject.h"
#include "model/tests/ImageFixtures.h"
#include "view/FrameCorners.h"

#include <memory>
#include <string_view>
#include <vector>

// The corners and the frame start out equal, as for an object that has not been turned; w and h
// extend from c0 towards larger x and y.
inline std::unique_ptr<CRectObject> MakeRect(const CPointD& c0, double w, double h) {
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = AxisFrame(c0, {c0.x + w, c0.y + h});
    pRect->m_ptFrame = pRect->m_ptCorner;
    return pRect;
}

// Semi-axes a along x and b along y; start and end parameters in radians.
inline std::unique_ptr<CEllipseObject> MakeEllipse(const CPointD& centre, double a, double b, double dStart,
                                                   double dEnd) {
    auto pEllipse = std::make_unique<CEllipseObject>();
    pEllipse->m_ptCenter = centre;
    pEllipse->m_ptAxis = {a, 0.0};
    // The second semi-axis is stored as a ratio to the first: a = 20 and b = 10 give 0.5. A zero a
    // has no usable ratio, so callers must pass a non-zero one.
    pEllipse->m_dRatio = b / a;
    pEllipse->m_dStartParam = dStart;
    pEllipse->m_dEndParam = dEnd;
    pEllipse->RecalcBounds();
    pEllipse->CalcArcFrom3Points();
    return pEllipse;
}

// A closed spline's anchors end on a copy of the first.
inline std::unique_ptr<CSplineObject> MakeSpline(const std::vector<CPointD>& anchors, bool bClosed = false) {
    auto pSpline = std::make_unique<CSplineObject>();
    for (const CPointD& pt : anchors) {
        CSplineNode node;
        // Assigning the point sets the node's coordinates from the anchor; the curve itself comes
        // from Interpolate, which therefore has to wait until the list is complete.
        node = pt;
        pSpline->m_fitPoints.push_back(node);
    }
    pSpline->m_nDegree = 3;
    pSpline->m_nFlags = bClosed ? 1 : 0;
    pSpline->Interpolate(bClosed);
    pSpline->RecalcFrame();
    return pSpline;
}

// The vertices are taken as given, and closing is expressed by the flag alone: unlike a closed
// spline, no copy of the first vertex is added or asked for here.
inline std::unique_ptr<CPolylineObject> MakePolyline(const std::vector<CPolyVertex>& vertices,
                                                     bool bClosed = false) {
    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = vertices;
    pPolyline->m_nFlags = bClosed ? 1 : 0;
    pPolyline->RecalcFrame();
    pPolyline->RecalcBounds();
    return pPolyline;
}

inline std::unique_ptr<CTextObject> MakeText(std::string_view text, const CPointD& ptInsert, double dSize) {
    auto pText = std::make_unique<CTextObject>();
    pText->m_ptInsert = ptInsert;
    pText->m_dWidth = dSize;
    pText->m_dHeight = dSize;
    pText->m_dWidthFactor = 1.0;
    // Text, face and character set must be in place before measuring, and the glyph layout and the
    // bounds follow from there in that order.
    pText->SetText(text);
    pText->SetFaceName("DejaVu Sans");
    pText->m_nCharSet = 0;
    pText->MeasureText();
    pText->LayoutGlyphs();
    pText->RecalcBounds();
    return pText;
}

inline std::unique_ptr<CRoundRectObject> MakeRoundRect(const CPointD& c0, double w, double h) {
    auto pRoundRect = std::make_unique<CRoundRectObject>();
    // Here the frame is set first and copied to the corners; the corner arcs are then set up
    // before the bounds are taken.
    pRoundRect->m_ptFrame = AxisFrame(c0, {c0.x + w, c0.y + h});
    pRoundRect->m_ptCorner = pRoundRect->m_ptFrame;
    pRoundRect->RecalcFrame();
    pRoundRect->SetUpCornerArcs();
    pRoundRect->RecalcBounds();
    return pRoundRect;
}

// A colour picture of w x h pixels in a box of w x h millimetres; without pixels when bPixels is
// false.
inline std::unique_ptr<CImageObject> MakeImageObject(const CPointD& c0, int32_t w, int32_t h,
                                                     bool bPixels = true) {
    auto pImage = std::make_unique<CImageObject>();
    // The sample values are y * 31 + k cut to a byte, so neighbouring rows differ and large sums
    // wrap: y = 8, k = 10 gives 258, stored as 2. Without pixels the position, size and frame are
    // still filled in.
    if (bPixels)
        pImage->m_pImage = MakeImage(std::make_unique<CColorImage>(), w, h, nullptr,
                                     [](int32_t y, int32_t k) { return static_cast<uint8_t>(y * 31 + k); });
    pImage->m_ptPosition = c0;
    pImage->m_dWidth = w;
    pImage->m_dHeight = h;
    pImage->m_nResolution = 25;
    pImage->m_ptFrame = AxisFrame(c0, {c0.x + w, c0.y + h});
    pImage->RecalcBounds();
    return pImage;
}
