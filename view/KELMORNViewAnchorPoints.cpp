// Anchor points added to and deleted from the selected polylines and splines in point editing, on
// the marks that the objects' hit test leaves; the context menus that offer them and their two
// commands.
#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "platform/qt/CmdUI.h"
#include "view/ConstrainPoint.h"
#include "view/EditCommands.h"
#include "view/KELMORNView.h"

#include <algorithm>
#include <optional>

namespace {

bool SamePlace(const CSplineNode& a, const CSplineNode& b) {
    return a.x == b.x && a.y == b.y;
}

// The anchors of a spline that can be deleted: a closed spline's last fit point repeats its first.
size_t AnchorCount(const CSplineObject& spline) {
    const size_t n = spline.m_fitPoints.size();
    return spline.IsClosed() && n > 0 ? n - 1 : n;
}

// Fewer fit points than this leave no curve to edit: a closed spline counts its closing copy.
size_t MinimumFitPoints(const CSplineObject& spline) {
    return spline.IsClosed() ? 4 : 3;
}

// Without anchor k its neighbours would meet at one place, where no curve passes twice.
bool LeavesEqualNeighbours(const CSplineObject& spline, size_t k) {
    const std::vector<CSplineNode>& fits = spline.m_fitPoints;
    const size_t n = fits.size();
    if (k == 0)
        return spline.IsClosed() && n >= 3 && SamePlace(fits[1], fits[n - 2]);
    return k + 1 < n && SamePlace(fits[k - 1], fits[k + 1]);
}

// The anchor a hit on a node leaves unmarked, when it may go.
std::optional<size_t> DeletableAnchor(const CSplineObject& spline) {
    for (size_t k = 0; k < AnchorCount(spline); ++k)
        if (spline.m_fitPoints[k].nFirstMark == 0)
            return LeavesEqualNeighbours(spline, k) ? std::nullopt : std::optional<size_t>(k);
    return std::nullopt;
}

// The pointer's point for a new anchor, held by Shift to the axes and diagonals of the last but one.
template <class TPoint>
CPointD NewAnchorPoint(const std::vector<TPoint>& points, uint32_t nFlags, const CPointD& pt) {
    return points.size() >= 2 ? ConstrainPoint(nFlags, points[points.size() - 2].Point(), pt, 0) : pt;
}

// An edited object takes its layer and its colour's condition row again.
void SettleEditedObject(CKELMORNDoc& doc, CDrawObject& object) {
    doc.AssignLayer(object);
    doc.RegisterObjectColor(object, GetSettingsContext().m_nPlotterModel);
}

} // namespace

int CKELMORNView::EditAnchorPoint(uint32_t nFlags, int32_t x, int32_t y, bool bApply) {
    int nAnswer = 0;
    const auto examine = [&](CDrawObject& object) {
        if (object.GetType() == otPolyline) {
            auto& polyline = static_cast<CPolylineObject&>(object);
            const size_t n = polyline.m_vertices.size();
            for (const CPolyVertex& v : polyline.m_vertices) {
                if (v.nNodeMark == 1 && n > 3) {
                    if (bApply)
                        DeleteMarkedVertices(polyline);
                    nAnswer = 2;
                    break;
                }
                if (v.nSegmentMark == 1) {
                    if (bApply)
                        InsertVertex(polyline, nFlags, x, y);
                    nAnswer = 1;
                    break;
                }
            }
        } else if (object.GetType() == otSpline) {
            auto& spline = static_cast<CSplineObject&>(object);
            for (const CSplineNode& node : spline.m_fitPoints) {
                if (node.nFirstMark == 1) {
                    if (spline.m_fitPoints.size() > MinimumFitPoints(spline) && DeletableAnchor(spline)) {
                        if (bApply)
                            DeleteMarkedFitPoints(spline);
                        nAnswer = 2;
                    }
                    break;
                }
                if (node.nSecondMark == 1) {
                    if (bApply)
                        InsertFitPoint(spline, nFlags, x, y);
                    nAnswer = 1;
                    break;
                }
            }
        } else {
            return;
        }
        if (bApply)
            m_doc.m_selection.m_bEditsPending = true;
    };
    CDrawObject* pOutline = m_bClipImage ? m_doc.GetSelectedImage(true) : nullptr;
    if (pOutline) {
        examine(*pOutline);
    } else {
        for (const auto& pObject : m_doc.m_selection.m_objects)
            examine(*pObject);
    }
    return nAnswer;
}

int CKELMORNView::DeleteMarkedVertices(CPolylineObject& polyline) {
    std::vector<CPolyVertex>& vertices = polyline.m_vertices;
    if (std::erase_if(vertices, [](const CPolyVertex& v) { return v.nNodeMark == 0; }) > 0)
        polyline.RecalcFrame();
    SettleEditedObject(m_doc, polyline);
    return 1;
}

int CKELMORNView::InsertVertex(CPolylineObject& polyline, uint32_t nFlags, int32_t x, int32_t y) {
    const std::vector<CPolyVertex>& vertices = polyline.m_vertices;
    const CPointD pt = NewAnchorPoint(vertices, nFlags, ToolPoint({x, y}));
    const auto marked = std::find_if(vertices.begin(), vertices.end(),
                                     [](const CPolyVertex& v) { return v.nSegmentMark == 1; });
    if (marked == vertices.end() ||
        !polyline.SplitSegment(static_cast<size_t>(marked - vertices.begin()), pt))
        return 0;
    polyline.RecalcFrame();
    SettleEditedObject(m_doc, polyline);
    return 1;
}

int CKELMORNView::DeleteMarkedFitPoints(CSplineObject& spline) {
    std::vector<CSplineNode>& fits = spline.m_fitPoints;
    const bool bClosed = spline.IsClosed();
    bool bRemoved = false;
    for (std::optional<size_t> k = DeletableAnchor(spline); k && fits.size() > MinimumFitPoints(spline);
         k = DeletableAnchor(spline)) {
        if (!spline.DeleteAnchor(static_cast<int>(*k)))
            break;
        // The copy of a closed spline's start follows the new start.
        if (bClosed && *k == 0)
            fits.back() = fits.front().Point();
        spline.Interpolate(bClosed);
        bRemoved = true;
    }
    if (bRemoved)
        spline.RecalcFrame();
    SettleEditedObject(m_doc, spline);
    return 1;
}

int CKELMORNView::InsertFitPoint(CSplineObject& spline, uint32_t nFlags, int32_t x, int32_t y) {
    const std::vector<CSplineNode>& fits = spline.m_fitPoints;
    const CPointD pt = NewAnchorPoint(fits, nFlags, ToolPoint({x, y}));
    const auto marked =
        std::find_if(fits.begin(), fits.end(), [](const CSplineNode& node) { return node.nSecondMark == 1; });
    if (marked == fits.end())
        return 0;
    const auto i = marked - fits.begin();
    // On either end of the segment the point would repeat a neighbour.
    const auto samePlace = [&pt](const CSplineNode& node) { return node.x == pt.x && node.y == pt.y; };
    if (samePlace(*marked) || (marked + 1 != fits.end() && samePlace(*(marked + 1))))
        return 0;
    if (!spline.InsertAnchor(pt, static_cast<int>(i)))
        return 0;
    spline.Interpolate(spline.IsClosed());
    spline.RecalcFrame();
    SettleEditedObject(m_doc, spline);
    return 1;
}

uint32_t CKELMORNView::ContextMenuAt(CDevicePoint ptClient) {
    m_ptContextMenu = ptClient;
    if (GetToolState() != ToolState::selected || m_doc.m_nToolMode != tmEditPoint)
        return IDR_CONTEXT_MENU;
    // Marks are only fresh where the hit test met the selection.
    const CDevicePoint ptDoc = ClientToDoc(ptClient);
    if (!HitTestSelection(ptDoc.x, ptDoc.y))
        return IDR_CONTEXT_MENU;
    switch (EditAnchorPoint(0, ptDoc.x, ptDoc.y, false)) {
    case 1:
        return IDR_ADD_ANCHOR_MENU;
    case 2:
        return IDR_DELETE_ANCHOR_MENU;
    default:
        return IDR_CONTEXT_MENU;
    }
}

void CKELMORNView::CreateAnchorCommands() {
    for (const uint32_t nID : {ID_EDIT_ADD_ANCHOR, ID_EDIT_DELETE_ANCHOR}) {
        OnCommand(nID, [this] { OnAnchorCommand(); });
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) { cmdUI.Enable(m_doc.m_nToolMode == tmEditPoint); });
    }
}

void CKELMORNView::OnAnchorCommand() {
    if (m_doc.m_nToolMode != tmEditPoint)
        return;
    const CDevicePoint ptDoc = ClientToDoc(m_ptContextMenu);
    if (HitTestSelection(ptDoc.x, ptDoc.y))
        EditAnchorPoint(0, ptDoc.x, ptDoc.y, true);
    if (!m_doc.CommitSelectionEdits(false))
        EndMouseOperation();
    m_doc.SetModifiedFlag(true);
    ClearFeedback();
}
