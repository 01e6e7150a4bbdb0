/*
 * Turns a page's drawing objects into moves, lines and curves for the path optimiser, scaling
 * coordinates to device steps and giving angles in thousandths of a degree. Counting comes first:
 * CountCutPaths also makes the contours of outline texts that have none, while FeedObjectPaths
 * sees the page as const and feeds just the contours it finds. Feeding takes a tag from the
 * optimiser's table, writes the object index and contour number into it, and hands its pointer
 * along with each primitive. The object's type picks the CObjectFeeder method, or AddCircle
 * directly, that does the conversion.
 */
#include "output/CutPathFeeder.h"

#include "common/UnitHelpers.h"
#include "model/ArcObject.h"
#include "model/CircleObject.h"
#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "model/SplineObject.h"
#include "model/TextObject.h"
#include "output/PlotPathOptimizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

// 1800 / pi: radians to tenths of a degree, so pi / 2 gives 900.
constexpr double kRadianToTenthDegree = 572.9577951308232;
constexpr int32_t kTenthsPerTurn = 3600;
constexpr int32_t kMilliPerTenth = 100;

// An outline text whose contours were never made (a text that was never drawn) makes them now, so
// that what is cut is what its plot writes.
size_t TextContourCount(CTextObject& text) {
    if (text.GetContourSizes().empty()) {
        text.BuildOutlines();
    }
    return text.GetContourSizes().size();
}

// Feeds the primitives of one object with one key, converting millimetres to steps.
class CObjectFeeder {
public:
    // Holds the page and the optimiser by reference, so a feeder must not outlive either;
    // FeedObjectPaths makes one per call.
    CObjectFeeder(const CDrawPage& page, CPlotPathOptimizer& optimizer, uint8_t nKey, double dScale)
        : m_page(page), m_optimizer(optimizer), m_nKey(nKey), m_dScale(dScale) {}

    CStepPoint Steps(const CPointD& pt) const {
        const CPointD p = OffsetToPagePositive(m_page, pt, m_dScale);
        return {MulToInt(p.x, 1), MulToInt(p.y, 1)};
    }
    // Lengths are scaled but not shifted: a radius has no place on the page.
    int32_t Length(double dMm) const { return MulToInt(dMm * m_dScale, 1); }

    // A move to the first point and a line through the others; closed returns to the first.
    void Run(std::span<const CPointD> points, bool bClosed, const CPathTag* pTag) {
        // front() and subspan(1) need at least one point, so a polyline without vertices or an
        // empty contour feeds nothing.
        if (points.empty()) {
            return;
        }
        m_optimizer.MoveTo(m_nKey, Steps(points.front()), pTag);
        for (const CPointD& pt : points.subspan(1)) {
            m_optimizer.LineTo(m_nKey, Steps(pt), pTag);
        }
        if (bClosed) {
            m_optimizer.LineTo(m_nKey, Steps(points.front()), pTag);
        }
    }

    void Arc(const CArcObject& arc, const CPathTag* pTag) {
        int32_t nStart = TenthDegrees(arc.m_dStartAngle * 10.0);
        int32_t nEnd = TenthDegrees(arc.m_dEndAngle * 10.0);
        // An arc across 0 degrees gets a turn added to its end, so that the end does not lie below
        // the start: 350 to 10 degrees is 3500 and 100 tenths, the end becomes 3700, and 350000
        // and 370000 are passed on.
        if (nEnd < nStart) {
            nEnd += kTenthsPerTurn;
        }
        m_optimizer.AddArc(m_nKey, Steps(arc.m_ptCenter), Length(arc.m_dRadius), nStart * kMilliPerTenth,
                           nEnd * kMilliPerTenth, pTag);
    }

    // The eccentric parameters become polar angles in the ellipse's own axes.
    void Ellipse(const CEllipseObject& ellipse, const CPathTag* pTag) {
        const double a = std::hypot(ellipse.m_ptAxis.x, ellipse.m_ptAxis.y);
        const double b = a * ellipse.m_dRatio;
        // The point at parameter phi is (a cos phi, b sin phi), so its polar angle differs from
        // phi between the axes unless a equals b. With a = 10, b = 5 and phi = 45 degrees,
        // atan2(3.54, 7.07) is 26.57 degrees, or 266 tenths.
        const auto polar = [&](double phi) {
            return TenthDegrees(std::atan2(b * std::sin(phi), a * std::cos(phi)) * kRadianToTenthDegree);
        };
        const int32_t nStart = polar(ellipse.m_dStartParam);
        int32_t nEnd = polar(ellipse.m_dEndParam);
        if (nEnd < nStart) {
            nEnd += kTenthsPerTurn;
        }
        const int32_t nRotation =
            TenthDegrees(std::atan2(ellipse.m_ptAxis.y, ellipse.m_ptAxis.x) * kRadianToTenthDegree);
        const CStepPoint centre = Steps(ellipse.m_ptCenter);
        m_optimizer.AddEllipse(m_nKey,
                               {centre.x, centre.y, Length(a), Length(b), nStart * kMilliPerTenth,
                                nEnd * kMilliPerTenth, nRotation * kMilliPerTenth},
                               pTag);
    }

    void Spline(const CSplineObject& spline, const CPathTag* pTag) {
        std::vector<CStepPoint> points;
        for (const CSplineNode& node : spline.m_controlPoints) {
            points.push_back(Steps(node.Point()));
        }
        // A closed spline gets its first control point again at the end; an empty list has no
        // front to repeat.
        if (spline.IsClosed() && !points.empty()) {
            points.push_back(points.front());
        }
        m_optimizer.AddSpline(m_nKey, points, pTag);
    }

private:
    // Rounded tenths of a degree, raised by a turn when negative.
    static int32_t TenthDegrees(double dTenths) {
        const int32_t n = MulToInt(dTenths + 0.5, 1);
        return n < 0 ? n + kTenthsPerTurn : n;
    }

    const CDrawPage& m_page;
    CPlotPathOptimizer& m_optimizer;
    uint8_t m_nKey;
    double m_dScale;
};

} // namespace

size_t CountCutPaths(CDrawPage& page) {
    size_t nCount = 0;
    for (const auto& pObject : page.m_objects) {
        switch (pObject->GetType()) {
        case otLine:
        case otPolyline:
        case otArc:
        case otCircle:
        case otEllipse:
        case otSpline:
        case otRect:
        case otRoundRect:
            ++nCount;
            break;
        case otText: {
            auto& text = static_cast<CTextObject&>(*pObject);
            if (!text.m_bOutline) {
                text.m_bOutput = false;
                break;
            }
            // Counted after the contours are made, so the number matches the contours that
            // FeedObjectPaths walks later; a text that still has none adds 0.
            nCount += TextContourCount(text);
            break;
        }
        default:
            break;
        }
    }
    return nCount;
}

size_t CountCutTags(const CDrawObject& object) {
    if (object.GetType() != otText) {
        return 1;
    }
    const auto& text = static_cast<const CTextObject&>(object);
    // A text without contours still counts 1, because FeedObjectPaths fills one tag before it
    // looks at the type. CountCutPaths adds 0 for the same text.
    return text.m_bOutline && !text.GetContourSizes().empty() ? text.GetContourSizes().size() : 1;
}

CPointD OffsetToPagePositive(const CDrawPage& page, const CPointD& pt, double dScale) {
    // Each axis shifts on its own, and only for a negative minimum: with a minimum x of -20, x =
    // -5 becomes 15, which is 600 at 40 steps per millimetre. With a minimum of 5 the coordinate
    // is just scaled.
    const double x = page.m_ptExtMin.x < 0 ? pt.x - page.m_ptExtMin.x : pt.x;
    const double y = page.m_ptExtMin.y < 0 ? pt.y - page.m_ptExtMin.y : pt.y;
    return {x * dScale, y * dScale};
}

bool FeedObjectPaths(const CDrawPage& page, size_t nObject, size_t& nTag, uint8_t nKey,
                     CPlotPathOptimizer& optimizer, double dScale) {
    const CDrawObject& object = *page.m_objects[nObject];
    CPathTag* pTag = optimizer.GetTag(nTag);
    if (!pTag) {
        return false;
    }
    *pTag = {static_cast<int32_t>(nObject), -1};
    CObjectFeeder feeder(page, optimizer, nKey, dScale);
    switch (object.GetType()) {
    case otLine: {
        const auto& line = static_cast<const CLineObject&>(object);
        const std::array<CPointD, 2> points{line.m_ptStart, line.m_ptEnd};
        feeder.Run(points, false, pTag);
        break;
    }
    case otPolyline: {
        // The chords stand for bulged segments.
        const auto& polyline = static_cast<const CPolylineObject&>(object);
        std::vector<CPointD> points;
        for (const CPolyVertex& vertex : polyline.m_vertices) {
            points.push_back(vertex.Point());
        }
        feeder.Run(points, polyline.IsClosed(), pTag);
        break;
    }
    case otArc:
        feeder.Arc(static_cast<const CArcObject&>(object), pTag);
        break;
    case otCircle: {
        const auto& circle = static_cast<const CCircleObject&>(object);
        optimizer.AddCircle(nKey, feeder.Steps(circle.m_ptCenter), feeder.Length(circle.m_dRadius), pTag);
        break;
    }
    case otEllipse:
        feeder.Ellipse(static_cast<const CEllipseObject&>(object), pTag);
        break;
    case otSpline:
        feeder.Spline(static_cast<const CSplineObject&>(object), pTag);
        break;
    case otText: {
        const auto& text = static_cast<const CTextObject&>(object);
        if (!text.m_bOutline) {
            break;
        }
        // Each contour is a path of its own: the first takes the object's tag, the others the next.
        const std::vector<CPointD>& points = text.GetOutlinePoints();
        size_t nFirst = 0;
        for (size_t k = 0; k < text.GetContourSizes().size(); ++k) {
            // A negative contour size counts as 0 and a large one is cut to the points that are
            // left, so nFirst never passes the end and subspan stays valid: sizes 4 and 5 over 7
            // points feed 4 and then 3.
            const size_t nSize =
                std::min(static_cast<size_t>(std::max(0, text.GetContourSizes()[k])), points.size() - nFirst);
            if (k > 0) {
                pTag = optimizer.GetTag(++nTag);
                // Contours fed before the table ran out stay in the optimiser.
                if (!pTag) {
                    return false;
                }
            }
            *pTag = {static_cast<int32_t>(nObject), static_cast<int32_t>(k)};
            // Contours are fed open: no line back to the first point is added, so the cut ends
            // where the contour's points end.
            feeder.Run(std::span<const CPointD>(points).subspan(nFirst, nSize), false, pTag);
            nFirst += nSize;
        }
        break;
    }
    case otRect:
        feeder.Run(static_cast<const CRectObject&>(object).m_ptCorner, true, pTag);
        break;
    case otRoundRect:
        // Ordered by its frame corners.
        feeder.Run(static_cast<const CRoundRectObject&>(object).m_ptCorner, true, pTag);
        break;
    default:
        break;
    }
    return true;
}
