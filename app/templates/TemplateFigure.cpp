/*
 * Turns a table figure into a drawing object a page can own. MakeFigureObject visits the variant,
 * and overload resolution picks the Make function for the alternative it holds. That function
 * builds the geometry, after which the pen colour is set and the bounds are worked out for all
 * kinds alike. A new alternative in CFigureShape needs its own Make here, or the visit does not
 * compile.
 */
#include "app/templates/TemplateFigure.h"

#include "model/CircleObject.h"
#include "model/EllipseObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "model/SplineObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Neighbouring array entries share a side: along minY, up maxX, back along maxY.
std::array<CPointD, 4> BoxFrame(const CRectD& box) {
    return {CPointD{box.minX, box.minY}, CPointD{box.maxX, box.minY}, CPointD{box.maxX, box.maxY},
            CPointD{box.minX, box.maxY}};
}

std::unique_ptr<CDrawObject> Make(const CRectFigure& figure) {
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = BoxFrame(figure.m_rcBox);
    pRect->m_ptFrame = pRect->m_ptCorner;
    return pRect;
}

std::unique_ptr<CDrawObject> Make(const CRoundRectFigure& figure) {
    auto pRoundRect = std::make_unique<CRoundRectObject>();
    pRoundRect->m_ptFrame = BoxFrame(figure.m_rcBox);
    pRoundRect->m_ptCorner = pRoundRect->m_ptFrame;
    pRoundRect->m_dRoundDivX = figure.m_dRoundDivisor;
    pRoundRect->m_dRoundDivY = figure.m_dRoundDivisor;
    // Runs after the frame points and both divisors are filled in.
    pRoundRect->RecalcFrame();
    pRoundRect->SetUpCornerArcs();
    return pRoundRect;
}

std::unique_ptr<CDrawObject> Make(const CCircleFigure& figure) {
    auto pCircle = std::make_unique<CCircleObject>();
    const CPointD& c = figure.m_ptCentre;
    const double r = figure.m_dRadius;
    pCircle->m_ptCenter = c;
    pCircle->m_dRadius = r;
    // The frame is the square around the circle: centre (50, 50) with radius 50 gives (0, 0) to
    // (100, 100).
    pCircle->m_ptFrame = BoxFrame({c.x - r, c.y - r, c.x + r, c.y + r});
    return pCircle;
}

std::unique_ptr<CDrawObject> Make(const CEllipseFigure& figure) {
    auto pEllipse = std::make_unique<CEllipseObject>();
    const CRectD& box = figure.m_rcBox;
    // The axis is the horizontal half-width even when the box is taller than wide: 40 by 80 gives
    // a = 20 and a ratio of 2. The width must not be zero, since the ratio divides by it.
    const double a = (box.maxX - box.minX) / 2.0;
    pEllipse->m_ptCenter = {(box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0};
    pEllipse->m_ptAxis = {a, 0.0};
    pEllipse->m_dRatio = (box.maxY - box.minY) / 2.0 / a;
    pEllipse->m_dStartParam = 0.0;
    pEllipse->m_dEndParam = 2.0 * std::numbers::pi;
    pEllipse->m_nClosed = 1;
    pEllipse->m_ptFrame = BoxFrame(box);
    pEllipse->RecalcBounds();
    pEllipse->CalcArcFrom3Points();
    return pEllipse;
}

std::unique_ptr<CDrawObject> Make(const CStarFigure& figure) {
    auto pPolyline = std::make_unique<CPolylineObject>();
    const bool bStar = figure.m_dInner > 0.0;
    // A star has an outer and an inner corner per point, so 5 points make 10 corners, the odd ones
    // on the inner radius.
    const int nCorners = bStar ? 2 * figure.m_nPoints : figure.m_nPoints;
    for (int k = 0; k < nCorners; ++k) {
        const double dRadius = bStar && k % 2 == 1 ? figure.m_dInner : figure.m_dOuter;
        // The 360.0 keeps the division in floating point: 10 corners step by 36 degrees, 7 by
        // about 51.43.
        const double dAngle = (figure.m_dStartAngle + 360.0 * k / nCorners) * std::numbers::pi / 180.0;
        CPolyVertex vertex;
        vertex.x = figure.m_ptCentre.x + dRadius * std::cos(dAngle);
        vertex.y = figure.m_ptCentre.y + dRadius * std::sin(dAngle);
        pPolyline->m_vertices.push_back(vertex);
    }
    // Flag 1 closes the outline, so the first corner is not repeated at the end.
    pPolyline->m_nFlags = 1;
    pPolyline->RecalcFrame();
    return pPolyline;
}

std::unique_ptr<CDrawObject> Make(const COutlineFigure& figure) {
    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = figure.m_vertices;
    pPolyline->m_nFlags = 1;
    pPolyline->RecalcFrame();
    return pPolyline;
}

// The interpolated curve is mapped onto the box point for point: control points and anchors alike,
// so that the anchors stay on the curve at their parameters.
std::unique_ptr<CDrawObject> Make(const CSplineFigure& figure) {
    auto pSpline = std::make_unique<CSplineObject>();
    for (const CPointD& pt : figure.m_anchors) {
        CSplineNode node;
        node = pt;
        pSpline->m_fitPoints.push_back(node);
    }
    pSpline->m_nDegree = 3;
    pSpline->m_nFlags = 1;
    pSpline->Interpolate(true);
    pSpline->RecalcBounds();
    // A copy of the bounds before stretching, which the map below measures from.
    const CRectD from = pSpline->m_rcBounds;
    const CRectD& to = figure.m_rcBox;
    // The curve needs some width and height of its own, as both are divisors. A curve from x 10 to
    // 30 stretched onto 0 to 100 gets sx = 5, and x = 20 lands on 50.
    const double sx = (to.maxX - to.minX) / (from.maxX - from.minX);
    const double sy = (to.maxY - to.minY) / (from.maxY - from.minY);
    const auto map = [&](CSplineNode& node) {
        node = CPointD{to.minX + (node.x - from.minX) * sx, to.minY + (node.y - from.minY) * sy};
    };
    std::for_each(pSpline->m_controlPoints.begin(), pSpline->m_controlPoints.end(), map);
    std::for_each(pSpline->m_fitPoints.begin(), pSpline->m_fitPoints.end(), map);
    pSpline->RecalcFrame();
    return pSpline;
}

} // namespace

std::unique_ptr<CDrawObject> MakeFigureObject(const CTemplateFigure& figure) {
    std::unique_ptr<CDrawObject> pObject =
        std::visit([](const auto& shape) { return Make(shape); }, figure.m_shape);
    pObject->m_crPen = figure.m_crPen;
    // The rectangle and circle overloads leave the bounds alone, so this call is what sets them.
    pObject->RecalcBounds();
    return pObject;
}
