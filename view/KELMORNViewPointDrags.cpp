// The drags of the kinds whose points can be grabbed one by one: a line's ends, a polyline's
// vertices and a spline's fit points. Otherwise their points follow the frame.
#include "document/KELMORNDoc.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "view/ConstrainPoint.h"
#include "view/FrameCorners.h"
#include "view/KELMORNView.h"

#include <algorithm>
#include <vector>

namespace {

// A marked end of a line moves; Shift keeps it on the axes and diagonals through the other end.
bool DragLineEnd(CLineObject& line, uint32_t nFlags, const CPointD& p2) {
    if (line.m_nStartMark == 0 && line.m_nEndMark == 0)
        return false;
    if (line.m_nEndMark != 0)
        line.m_ptEnd = ConstrainPoint(nFlags, line.m_ptStart, p2, 0);
    else
        line.m_ptStart = ConstrainPoint(nFlags, line.m_ptEnd, p2, 0);
    return true;
}

// A mirror turns every bulge of the chain the other way.
void MirrorBulges(CPolylineObject& polyline, const FrameCorners& before) {
    bool bMirrored = false;
    if (DetectMirror(before, polyline.m_ptFrame, bMirrored) && bMirrored)
        for (CPolyVertex& v : polyline.m_vertices)
            v.bulge = -v.bulge;
}

// The fit points next to anchor k; a closed spline repeats its first anchor at the end.
std::vector<size_t> NeighbourAnchors(size_t k, size_t nAnchors, bool bClosed) {
    std::vector<size_t> neighbours;
    if (bClosed) {
        for (const size_t j : {(k + nAnchors - 1) % nAnchors, (k + 1) % nAnchors})
            if (j != k)
                neighbours.push_back(j);
        return neighbours;
    }
    if (k > 0)
        neighbours.push_back(k - 1);
    if (k + 1 < nAnchors)
        neighbours.push_back(k + 1);
    return neighbours;
}

} // namespace

CPointD CKELMORNView::EditedPoint(const CPointD& pt, const CPointD& delta, const CPointD& p2) const {
    CPointD q = pt;
    if (SnapToGrid(&q) && m_bFirstDragStep)
        return p2;
    return {q.x + delta.x, q.y + delta.y};
}

int CKELMORNView::DragLine(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& line = static_cast<CLineObject&>(object);
    if (!IsPointEditStep(line) || !DragLineEnd(line, nFlags, p2)) {
        const std::optional<CPointStep> step = StepFrame(line, nFlags, p1, p2, true);
        if (!step)
            return 0;
        line.m_ptStart = (*step)(line.m_ptStart);
        line.m_ptEnd = (*step)(line.m_ptEnd);
    }
    line.m_ptFrame = AxisFrame(line.m_ptStart, line.m_ptEnd);
    return 1;
}

bool CKELMORNView::DragPolylinePoints(CPolylineObject& polyline, const CPointD& delta, const CPointD& p2) {
    // The grabbed vertex is the one whose mark is clear; with no mark at all the chain moves.
    std::vector<CPolyVertex>& vertices = polyline.m_vertices;
    if (std::none_of(vertices.begin(), vertices.end(), [](const CPolyVertex& v) { return v.nNodeMark != 0; }))
        return false;
    for (CPolyVertex& v : vertices) {
        if (v.nNodeMark != 0)
            continue;
        const CPointD pt = EditedPoint(v.Point(), delta, p2);
        v.x = pt.x;
        v.y = pt.y;
    }
    polyline.RecalcFrame();
    return true;
}

int CKELMORNView::DragPolyline(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& polyline = static_cast<CPolylineObject&>(object);
    if (IsPointEditStep(polyline) && DragPolylinePoints(polyline, {p2.x - p1.x, p2.y - p1.y}, p2))
        return 1;
    const FrameCorners before = polyline.m_ptFrame;
    const std::optional<CPointStep> step = StepFrame(polyline, nFlags, p1, p2, true);
    if (!step)
        return 0;
    step->CarryAll(polyline.m_vertices);
    MirrorBulges(polyline, before);
    return 1;
}

bool CKELMORNView::DragSplinePoints(CSplineObject& spline, const CPointD& delta, const CPointD& p2) {
    std::vector<CSplineNode>& fits = spline.m_fitPoints;
    if (std::none_of(fits.begin(), fits.end(), [](const CSplineNode& node) { return node.nFirstMark != 0; }))
        return false;
    const bool bClosed = spline.IsClosed();
    const size_t nAnchors = bClosed && fits.size() > 1 ? fits.size() - 1 : fits.size();
    for (size_t k = 0; k < nAnchors; ++k) {
        if (fits[k].nFirstMark != 0)
            continue;
        const CPointD pt = EditedPoint(fits[k].Point(), delta, p2);
        // Dropped on a neighbour the anchor stays for this step: the curve would fold there.
        const std::vector<size_t> neighbours = NeighbourAnchors(k, nAnchors, bClosed);
        if (std::any_of(neighbours.begin(), neighbours.end(), [&](size_t j) {
                CPointD q = fits[j].Point();
                SnapToGrid(&q);
                return PointsNearlyEqual(pt.x, pt.y, q.x, q.y);
            }))
            continue;
        fits[k] = pt;
        if (bClosed && k == 0)
            fits.back() = pt;
    }
    spline.Interpolate(bClosed);
    spline.RecalcFrame();
    return true;
}

int CKELMORNView::DragSpline(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& spline = static_cast<CSplineObject&>(object);
    if (IsPointEditStep(spline) && DragSplinePoints(spline, {p2.x - p1.x, p2.y - p1.y}, p2))
        return 1;
    const std::optional<CPointStep> step = StepFrame(spline, nFlags, p1, p2, true);
    if (!step)
        return 0;
    step->CarryAll(spline.m_controlPoints);
    step->CarryAll(spline.m_fitPoints);
    return 1;
}
