// Dragging a single selected object: its body moves it, a corner or side handle of a rectangle
// scales it, and in rotation mode a rectangle's corner turns it. Each step is incremental and
// drawn as inverting feedback; the release commits one undo step, Escape or a lost release
// restores the drag copy.
#include "common/SettingsContext.h"
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RotatePointAbout.h"
#include "view/ConstrainPoint.h"
#include "view/FrameKit.h"
#include "view/HandleCursors.h"
#include "view/KELMORNView.h"
#include "view/PointerPosition.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kDegPerRad = 57.29577951308232;

// Equal to a tenth of a micrometre.
bool SameStepPoint(const CPointD& a, const CPointD& b) {
    return std::trunc(a.x * 10000) == std::trunc(b.x * 10000) &&
           std::trunc(a.y * 10000) == std::trunc(b.y * 10000);
}

double NormalisedDegrees(double dAngle) {
    if (dAngle >= 360.0)
        return dAngle - 360.0;
    return dAngle < 0.0 ? dAngle + 360.0 : dAngle;
}

void MoveObject(CDrawObject& object, const CPointD& delta) {
    if (const std::unique_ptr<CDrawObject> pBefore = CloneDrawObject(object))
        CopyDrawObject(&object, pBefore.get(), delta);
}

// The first marked frame handle: its index, and whether it is a corner.
bool FirstFrameMark(const CDrawObject& object, int& nIndex, bool& bCorner) {
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<size_t>(i);
        if (object.m_nCornerMark[k] != 0 || object.m_nEdgeMark[k] != 0) {
            nIndex = i;
            bCorner = object.m_nCornerMark[k] != 0;
            return true;
        }
    }
    return false;
}

// The frame's handle step, the rotation mode turning the frame about its centre. Each own point of
// the kind then takes the same change: turned with the frame, or kept in its place in the frame.
class CFrameHandleStep {
public:
    bool Apply(CDrawObject& object, uint32_t nFlags, const CPointD& p2, int i, bool bCorner) {
        m_nHandle = i;
        m_before = object.m_ptFrame;
        FrameCorners frame = object.m_ptFrame;
        m_bTurn = object.m_bRotateHandles;
        if (m_bTurn) {
            m_centre = Midpoint(frame[0], frame[2]);
            const CPointD& corner = frame[static_cast<size_t>(i)];
            m_dTurn = (std::atan2(p2.y - m_centre.y, p2.x - m_centre.x) -
                       std::atan2(corner.y - m_centre.y, corner.x - m_centre.x)) *
                      kDegPerRad;
            object.m_dRotation = NormalisedDegrees(object.m_dRotation + m_dTurn);
            for (CPointD& pt : frame)
                pt = RotatePointAbout(m_dTurn, m_centre, pt);
        } else if (!bCorner) {
            if (!SideDrag(frame, p2.x, p2.y, i))
                return false;
        } else {
            FrameCorners reordered = ReorderCornersForHandle(frame, i);
            if (!CornerDrag(reordered, p2.x, p2.y, (nFlags & kKeyFlagShift) != 0))
                return false;
            frame = ReorderCornersForHandle(reordered, i);
        }
        object.m_ptFrame = frame;
        return true;
    }
    // False, leaving the point, when the old frame had no height to scale by.
    bool Follow(CPointD& pt, const FrameCorners& after) const {
        if (m_bTurn) {
            pt = RotatePointAbout(m_dTurn, m_centre, pt);
            return true;
        }
        return MapPointBetweenFrames(ReorderCornersForHandle(m_before, m_nHandle),
                                     ReorderCornersForHandle(after, m_nHandle), pt);
    }

private:
    int m_nHandle = 0;
    FrameCorners m_before{};
    bool m_bTurn = false;
    CPointD m_centre;
    double m_dTurn = 0.0;
};

// A handle of the kinds whose own points follow their frame here: rectangles and polylines.
bool DragFrameHandle(CDrawObject& object, uint32_t nFlags, const CPointD& p2, int i, bool bCorner) {
    CFrameHandleStep step;
    if (object.GetType() == otRect) {
        auto& rect = static_cast<CRectObject&>(object);
        if (!step.Apply(rect, nFlags, p2, i, bCorner))
            return false;
        rect.m_ptCorner = rect.m_ptFrame;
        return true;
    }
    if (object.GetType() != otPolyline)
        return false;
    auto& polyline = static_cast<CPolylineObject&>(object);
    const FrameCorners before = polyline.m_ptFrame;
    const double dRotation = polyline.m_dRotation;
    if (!step.Apply(polyline, nFlags, p2, i, bCorner))
        return false;
    std::vector<CPolyVertex> vertices = polyline.m_vertices;
    for (CPolyVertex& v : vertices) {
        CPointD pt = v.Point();
        if (!step.Follow(pt, polyline.m_ptFrame)) {
            polyline.m_ptFrame = before;
            polyline.m_dRotation = dRotation;
            return false;
        }
        v.x = pt.x;
        v.y = pt.y;
    }
    polyline.m_vertices = std::move(vertices);
    return true;
}

// A marked end of a line moves; Shift keeps it on the axes and diagonals through the other end.
bool DragLineEnd(CLineObject& line, uint32_t nFlags, const CPointD& p2) {
    if (line.m_nStartMark == 0 && line.m_nEndMark == 0)
        return false;
    if (line.m_nEndMark != 0)
        line.m_ptEnd = ConstrainPoint(nFlags, line.m_ptStart, p2, 0);
    else
        line.m_ptStart = ConstrainPoint(nFlags, line.m_ptEnd, p2, 0);
    const CPointD& a = line.m_ptStart;
    const CPointD& b = line.m_ptEnd;
    line.m_ptFrame = {a, CPointD{b.x, a.y}, b, CPointD{a.x, b.y}};
    return true;
}

} // namespace

bool CKELMORNView::DragPolylinePoints(CPolylineObject& polyline, const CPointD& delta, const CPointD& p2) {
    // The grabbed vertex is the one whose mark is clear; with no mark at all the chain moves.
    std::vector<CPolyVertex>& vertices = polyline.m_vertices;
    if (std::none_of(vertices.begin(), vertices.end(), [](const CPolyVertex& v) { return v.nNodeMark != 0; }))
        return false;
    for (CPolyVertex& v : vertices) {
        if (v.nNodeMark != 0)
            continue;
        CPointD pt = v.Point();
        // On the grid the first step takes the vertex to the grid point under the pointer.
        const bool bSnapped = SnapToGrid(&pt);
        pt = bSnapped && m_bFirstDragStep ? p2 : CPointD{pt.x + delta.x, pt.y + delta.y};
        v.x = pt.x;
        v.y = pt.y;
    }
    polyline.RecalcFrame();
    return true;
}

CDevicePoint CKELMORNView::MmToDocUnits(const CPointD& pt) const {
    return {static_cast<int32_t>(std::trunc((pt.x - std::min(m_doc.m_page.m_ptExtMin.x, 0.0)) * 1000)),
            static_cast<int32_t>(std::trunc((m_doc.m_page.m_ptExtMax.y - pt.y) * 1000))};
}

CDevicePoint CKELMORNView::DragSelectionStep(uint32_t nFlags, CDevicePoint ptFrom, CDevicePoint ptTo,
                                             bool bCommit) {
    const double dMinX = m_doc.m_page.m_ptExtMin.x;
    const double dMaxY = m_doc.m_page.m_ptExtMax.y;
    CPointD p1 = DocUnitsToModel(ptFrom, dMinX, dMaxY);
    const CPointD p1Free = p1;
    SnapToGrid(&p1);
    CPointD p2 = DocUnitsToModel(ptTo, dMinX, dMaxY);
    SnapToGrid(&p2);
    // The first step of a snapped drag carries the grabbed point onto the grid point under the
    // pointer; later steps move by whole grid steps.
    m_bFirstDragStep = ptFrom == m_ptDragStart;
    if (m_bFirstDragStep && SamePoint(p1, p2))
        p1 = p1Free;
    TransformSelection(nFlags, p1, p2, bCommit);
    return MmToDocUnits(p2);
}

void CKELMORNView::TransformSelection(uint32_t nFlags, const CPointD& p1, const CPointD& p2, bool bCommit) {
    // The members stay where they are while their frame is dragged; they are drawn along with it
    // so that the whole selection lives in the overlay.
    XorDrawSelection(false);
    if (m_bGroupDrag)
        TransformObject(*m_doc.m_selection.m_pFrame, nFlags, p1, p2);
    else
        for (const auto& pObject : m_doc.m_selection.m_objects)
            TransformObject(*pObject, nFlags, p1, p2);
    // The release adds the commit, whether or not its own step changed anything.
    if (bCommit)
        m_doc.m_selection.m_bEditsPending = true;
    XorDrawSelection(false);
}

int CKELMORNView::TransformObject(CDrawObject& object, uint32_t nFlags, const CPointD& p1,
                                  const CPointD& p2) {
    if (SameStepPoint(p1, p2) || object.GetType() > otMetafile)
        return 0;
    CPointD delta{p2.x - p1.x, p2.y - p1.y};
    int nIndex = 0;
    bool bCorner = false;
    // In a group's apply pass every member moves with the frame, whatever its own marks say.
    bool bReshaped = false;
    if (!m_bGroupApply) {
        if (FirstFrameMark(object, nIndex, bCorner)) {
            // Handles reshape rectangles and polylines here; the other kinds keep their shape.
            if (!DragFrameHandle(object, nFlags, p2, nIndex, bCorner))
                return 0;
            bReshaped = true;
        } else if (object.GetType() == otLine) {
            bReshaped = DragLineEnd(static_cast<CLineObject&>(object), nFlags, p2);
        } else if (object.GetType() == otPolyline) {
            bReshaped = DragPolylinePoints(static_cast<CPolylineObject&>(object), delta, p2);
        }
    }
    if (!bReshaped) {
        // Corner 0 lands on the grid.
        CPointD q{object.m_ptFrame[0].x + delta.x, object.m_ptFrame[0].y + delta.y};
        if (SnapToGrid(&q))
            delta = {q.x - object.m_ptFrame[0].x, q.y - object.m_ptFrame[0].y};
        MoveObject(object, delta);
    }
    object.RecalcBounds();
    // The selection frame is no object of the design.
    if (&object != m_doc.m_selection.m_pFrame.get()) {
        m_doc.AssignLayer(object);
        m_doc.RegisterObjectColor(object, GetSettingsContext().m_nPlotterModel);
    }
    return 1;
}

CDrawObject* CKELMORNView::DraggedObject() const {
    const auto& objects = m_doc.m_selection.m_objects;
    if (m_bGroupDrag)
        return m_doc.m_selection.m_pFrame.get();
    return objects.empty() ? nullptr : objects.front().get();
}

bool CKELMORNView::BeginDrag(CDevicePoint ptDoc) {
    const size_t nObjects = m_doc.m_selection.m_objects.size();
    // Several selected move as a whole by their frame's body; its handles do not scale them here.
    if (nObjects > 1 && (m_nDragKind != dkMove || !m_doc.m_selection.m_pFrame))
        return false;
    if (nObjects == 0)
        return false;
    m_bGroupDrag = nObjects > 1;
    m_pDragCopy = CloneDrawObject(*DraggedObject());
    if (!m_pDragCopy) {
        m_bGroupDrag = false;
        return false;
    }
    m_bDragging = true;
    m_ptDragStart = m_ptDragLast = ptDoc;
    // The dragged selection lives in the overlay alone until the drag ends.
    ClearFeedback();
    return true;
}

void CKELMORNView::EndDrag(bool bRestore) {
    if (bRestore && m_pDragCopy)
        CopyDrawObject(DraggedObject(), m_pDragCopy.get(), {0.0, 0.0});
    m_bDragging = false;
    m_bGroupDrag = false;
    m_pDragCopy.reset();
    ClearFeedback();
}

void CKELMORNView::ApplyGroupDrag(uint32_t nFlags, CDevicePoint ptFrom, CDevicePoint ptTo) {
    m_bGroupDrag = false;
    m_bGroupApply = true;
    DragSelectionStep(nFlags, ptFrom, ptTo, true);
    m_bGroupApply = false;
}

uint32_t CKELMORNView::DragKeyFlags(uint32_t nFlags) const {
    const CDrawObject* pDragged = DraggedObject();
    // A corner drag keeps the proportions unless Shift is held.
    if (pDragged && std::any_of(pDragged->m_nCornerMark.begin(), pDragged->m_nCornerMark.end(),
                                [](int32_t nMark) { return nMark != 0; }))
        nFlags ^= kKeyFlagShift;
    return nFlags;
}
