// The Line, Polyline and Polygon tools: a line from two presses, a chain of vertices press by
// press whose last vertex follows the pointer until a double click or Enter ends it.
#include "document/KELMORNDoc.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "view/ConstrainPoint.h"
#include "view/FrameCorners.h"
#include "view/KELMORNView.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Builds lines and vertex chains as a pending object: a Begin method hands it to BeginObject, the
// later steps fetch it through PendingObject, and FinishObject or DiscardPendingObject closes it.
// A chain holds its fixed points followed by one rubber vertex, so it has at least two vertices
// between steps. Changes to the visible shape stand between two XorDrawSelection calls, the first
// made with the old shape and the second with the new. m_nEditCounter goes up with an added point
// and down with a step back, and Enter relies on it.
constexpr double kMinFigure = 0.5; // mm

// The cast is unchecked: the pending object must be the one BeginLine made.
CLineObject& AsLine(CDrawObject* pObject) {
    return static_cast<CLineObject&>(*pObject);
}

CPolylineObject& AsPolyline(CDrawObject* pObject) {
    return static_cast<CPolylineObject&>(*pObject);
}

// End and frame are set together so that the frame cannot lag behind the line.
void SetLineEnd(CLineObject& line, const CPointD& ptEnd) {
    line.m_ptEnd = ptEnd;
    line.m_ptFrame = AxisFrame(line.m_ptStart, ptEnd);
}

// The bounding box of the vertices as the frame.
void FrameVertices(CPolylineObject& polyline) {
    // The limits start reversed so that the first vertex replaces both. Vertices (0, 5) and (30,
    // 10) give (0, 5) and (30, 10) as the corners.
    CPointD ptMin{2147483647.0, 2147483647.0};
    CPointD ptMax{-2147483648.0, -2147483648.0};
    for (const CPolyVertex& v : polyline.m_vertices) {
        ptMin = {std::min(ptMin.x, v.x), std::min(ptMin.y, v.y)};
        ptMax = {std::max(ptMax.x, v.x), std::max(ptMax.y, v.y)};
    }
    polyline.m_ptFrame = AxisFrame(ptMin, ptMax);
}

void SetClosed(CPolylineObject& polyline, bool bClosed) {
    // Only bit 0 changes: flags of 6 become 7 when closed and 6 again when opened.
    polyline.m_nFlags = bClosed ? polyline.m_nFlags | 1 : polyline.m_nFlags & ~1;
}

// The rubber vertex at the constrained point, with the bulge of the vertex before it.
void PlaceRubberVertex(CPolylineObject& polyline, uint32_t nFlags, const CPointD& pt) {
    // Needs two vertices, or n - 2 wraps around. With four, index 2 is the anchor that the
    // constraint is measured from and index 3 is the rubber vertex.
    const size_t n = polyline.m_vertices.size();
    const CPolyVertex& anchor = polyline.m_vertices[n - 2];
    const CPointD ptRubber = ConstrainPoint(nFlags, anchor.Point(), pt, 0);
    CPolyVertex& rubber = polyline.m_vertices[n - 1];
    CopyVertexPosition(rubber, anchor);
    rubber.x = ptRubber.x;
    rubber.y = ptRubber.y;
}

} // namespace

int CKELMORNView::BeginLine(CDevicePoint ptDoc) {
    if (!CanBeginObject(false))
        return 0;
    auto pLine = std::make_unique<CLineObject>();
    const CPointD pt = ToolPoint(ptDoc);
    pLine->m_ptStart = pt;
    // The line begins with no length, both ends at the press, so MoveLine has a complete object to
    // change.
    SetLineEnd(*pLine, pt);
    BeginObject(std::move(pLine));
    return 1;
}

int CKELMORNView::MoveLine(uint32_t nFlags, CDevicePoint ptDoc) {
    CLineObject& line = AsLine(PendingObject());
    XorDrawSelection(false);
    SetLineEnd(line, ConstrainPoint(nFlags, line.m_ptStart, ToolPoint(ptDoc), 0));
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndLine(uint32_t nFlags, CDevicePoint ptDoc) {
    CLineObject& line = AsLine(PendingObject());
    const CPointD ptEnd = ConstrainPoint(nFlags, line.m_ptStart, ToolPoint(ptDoc), 0);
    // Measured after the constraint. An end 0.3 mm off in both directions is about 0.42 mm away,
    // so the method returns 0 and leaves the line as the last move set it.
    if (std::hypot(ptEnd.x - line.m_ptStart.x, ptEnd.y - line.m_ptStart.y) < kMinFigure)
        return 0;
    SetLineEnd(line, ptEnd);
    return FinishObject(line, false);
}

int CKELMORNView::BeginPolyline(CDevicePoint ptDoc) {
    if (!CanBeginObject(true))
        return 0;
    auto pPolyline = std::make_unique<CPolylineObject>();
    const CPointD pt = ToolPoint(ptDoc);
    // The start and the rubber vertex that follows the pointer.
    pPolyline->m_vertices.assign(2, CPolyVertex{pt.x, pt.y});
    // A polygon closes once it has three vertices.
    SetClosed(*pPolyline, false);
    FrameVertices(*pPolyline);
    BeginObject(std::move(pPolyline));
    return 1;
}

int CKELMORNView::MovePolyline(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc) {
    CPolylineObject& polyline = AsPolyline(PendingObject());
    XorDrawSelection(false);
    PlaceRubberVertex(polyline, nFlags, ToolPoint(ptDoc));
    if (bClosed)
        SetClosed(polyline, polyline.m_vertices.size() >= 3);
    FrameVertices(polyline);
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::AddPolylinePoint(uint32_t nFlags, CDevicePoint ptDoc) {
    CPolylineObject& polyline = AsPolyline(PendingObject());
    XorDrawSelection(false);
    PlaceRubberVertex(polyline, nFlags, ToolPoint(ptDoc));
    // A copy, not a reference, because push_back may move the vertices in memory. The new rubber
    // vertex starts on the point just fixed.
    const CPolyVertex fixed = polyline.m_vertices.back();
    polyline.m_vertices.push_back(CPolyVertex{});
    CopyVertexPosition(polyline.m_vertices.back(), fixed);
    FrameVertices(polyline);
    ++m_doc.m_selection.m_nEditCounter;
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::StepBackPolyline(bool bClosed, bool bAbandon) {
    CPolylineObject& polyline = AsPolyline(PendingObject());
    std::vector<CPolyVertex>& vertices = polyline.m_vertices;
    // With two vertices only the start is fixed, so there is no point to take back and the whole
    // figure goes.
    if (bAbandon || vertices.size() <= 2)
        return DiscardPendingObject();
    XorDrawSelection(false);
    const CPolyVertex rubber = vertices.back();
    vertices.pop_back();
    if (SamePoint(rubber.Point(), vertices.back().Point()))
        vertices.pop_back();
    // For A, B, C and a rubber vertex R away from C, R is taken off and C is moved to R: A and B
    // stay fixed and R follows the pointer again.
    CopyVertexPosition(vertices.back(), rubber);
    // Only the start was left: it stands where the rubber vertex was, and a new rubber vertex
    // follows it, so that the tools always find two.
    if (vertices.size() < 2) {
        vertices.push_back(CPolyVertex{});
        CopyVertexPosition(vertices.back(), vertices.front());
    }
    if (bClosed)
        SetClosed(polyline, vertices.size() >= 3);
    FrameVertices(polyline);
    m_doc.m_selection.m_nEditCounter = std::max(0, m_doc.m_selection.m_nEditCounter - 1);
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndPolyline(bool bClosed) {
    CPolylineObject& polyline = AsPolyline(PendingObject());
    std::vector<CPolyVertex>& vertices = polyline.m_vertices;
    // The rubber vertex counts here, so four vertices mean three fixed points, the fewest that can
    // end a chain.
    if (vertices.size() <= 3)
        return 0;
    XorDrawSelection(false);
    // The chain ends at its last fixed point.
    const CPolyVertex& last = vertices[vertices.size() - 2];
    // Right after AddPolylinePoint the rubber vertex lies on the last fixed point and is dropped:
    // four vertices become three.
    if (SamePoint(vertices.back().Point(), last.Point()))
        vertices.pop_back();
    else
        CopyVertexPosition(vertices.back(), last);
    if (bClosed)
        SetClosed(polyline, true);
    FrameVertices(polyline);
    XorDrawSelection(false);
    const std::array<CPointD, 4>& frame = polyline.m_ptFrame;
    const double dWidth = frame[2].x - frame[0].x;
    const double dHeight = frame[2].y - frame[0].y;
    // Corners 0 and 2 are opposite ones. A chain through (0, 0), (10, 0) and (20, 0) has no height
    // and is refused, however long it is.
    if (std::hypot(dWidth, dHeight) < kMinFigure || dWidth == 0.0 || dHeight == 0.0)
        return 0;
    return FinishObject(polyline, bClosed);
}

// Enter fixes the pointer position as the last point before ending. After one press there are
// three vertices, the added point makes four, and EndPolyline drops the doubled one and leaves
// three.
int CKELMORNView::EnterPolyline(bool bClosed, CDevicePoint ptDoc) {
    if (m_doc.m_selection.m_nEditCounter < 1)
        return 0;
    AddPolylinePoint(0, ptDoc);
    return EndPolyline(bClosed);
}
