// Modes 15 and 17: a placement frame carrying the loaded template or shape follows the pointer, and
// a press puts copies of its objects down there, selected in one step; in Clip Image mode the
// shape's frame is fitted into the image and the press makes the shape the image's clip outline.
#include "common/SettingsContext.h"
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "model/BoxBuilder.h"
#include "model/PlacementObject.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"

#include <algorithm>

namespace {

CRectD PageBox(const CDrawPage& page) {
    CBoxBuilder box;
    for (const auto& pObject : page.m_objects)
        box.Take(pObject->m_rcBounds);
    return box.Sorted();
}

CRectD CornerBox(const std::array<CPointD, 4>& corners) {
    CBoxBuilder box;
    for (const CPointD& pt : corners)
        box.Take(pt);
    return box.Sorted();
}

// The frame's lower-left corner at the point, unturned.
void SetFrameAt(CPlacementObject& frame, const CPointD& pt) {
    const CPointD corner{pt.x + frame.m_dBoxWidth, pt.y + frame.m_dBoxHeight};
    frame.m_ptPlacement = pt;
    frame.m_ptFrame = {pt, CPointD{corner.x, pt.y}, corner, CPointD{pt.x, corner.y}};
    frame.m_dRotation = 0.0;
    frame.RecalcBounds();
}

// A copy as new as a drawn object: no handle, node or anchor marked.
std::unique_ptr<CDrawObject> FreshCopy(const CDrawObject& source) {
    std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(source);
    if (!pCopy)
        return nullptr;
    pCopy->m_nCornerMark = {};
    pCopy->m_nEdgeMark = {};
    if (auto* pPolyline = dynamic_cast<CPolylineObject*>(pCopy.get())) {
        for (CPolyVertex& vertex : pPolyline->m_vertices)
            vertex.nNodeMark = vertex.nSegmentMark = 0;
    } else if (auto* pSpline = dynamic_cast<CSplineObject*>(pCopy.get())) {
        for (auto* pNodes : {&pSpline->m_fitPoints, &pSpline->m_controlPoints})
            for (CSplineNode& node : *pNodes)
                node.nFirstMark = node.nSecondMark = 0;
    }
    pCopy->m_bSelected = true;
    return pCopy;
}

} // namespace

int CKELMORNView::BeginTemplatePlacement(CDevicePoint ptDoc) {
    if (!m_pPendingPage)
        return 0;
    return m_bClipImage ? BeginClipShapePlacement(ptDoc) : BeginPagePlacement(ptDoc);
}

int CKELMORNView::BeginPagePlacement(CDevicePoint ptDoc) {
    if (!m_doc.m_selection.m_objects.empty() || m_pPendingPage->m_objects.empty()) {
        m_pPendingPage.reset();
        return 0;
    }
    const CRectD box = PageBox(*m_pPendingPage);
    auto pFrame = std::make_unique<CPlacementObject>();
    pFrame->m_ptSourceOrigin = {box.minX, box.minY};
    pFrame->m_dBoxWidth = box.maxX - box.minX;
    pFrame->m_dBoxHeight = box.maxY - box.minY;
    SetFrameAt(*pFrame, ToolPoint(ptDoc));
    pFrame->m_pCarriedPage = std::move(m_pPendingPage);
    BeginObject(std::move(pFrame));
    return 1;
}

int CKELMORNView::BeginClipShapePlacement(CDevicePoint ptDoc) {
    const CDrawObject* pImage = m_doc.GetSelectedImage(false);
    if (!pImage || m_bClipOutline || m_pPendingPage->m_objects.empty()) {
        m_pPendingPage.reset();
        return 0;
    }
    // The shape's box scaled into the image's box, its proportions kept.
    const CRectD box = PageBox(*m_pPendingPage);
    const CRectD& image = pImage->m_rcBounds;
    const double bw = box.maxX - box.minX;
    const double bh = box.maxY - box.minY;
    const double iw = image.maxX - image.minX;
    const double ih = image.maxY - image.minY;
    auto pFrame = std::make_unique<CPlacementObject>();
    pFrame->m_ptSourceOrigin = {image.minX, image.minY};
    pFrame->m_dBoxWidth = iw * bh / bw <= ih ? iw : ih * bw / bh;
    pFrame->m_dBoxHeight = iw * bh / bw <= ih ? iw * bh / bw : ih;
    SetFrameAt(*pFrame, ToolPoint(ptDoc));
    pFrame->m_pCarriedPage = std::move(m_pPendingPage);
    BeginObject(std::move(pFrame));
    return 1;
}

int CKELMORNView::MoveTemplatePlacement(CDevicePoint ptDoc) {
    auto* pFrame = dynamic_cast<CPlacementObject*>(PendingObject());
    if (!pFrame)
        return 0;
    XorDrawSelection(false);
    SetFrameAt(*pFrame, ToolPoint(ptDoc));
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndTemplatePlacement(CDevicePoint ptDoc) {
    auto* pFrame = dynamic_cast<CPlacementObject*>(PendingObject());
    if (!pFrame || !pFrame->m_pCarriedPage || pFrame->m_pCarriedPage->m_objects.empty())
        return 1;
    ClearFeedback();
    const bool bPlaced = m_bClipImage ? EndClipShapePlacement(*pFrame, ToolPoint(ptDoc))
                                      : EndPagePlacement(*pFrame, ToolPoint(ptDoc));
    if (!bPlaced)
        m_doc.ClearSelection();
    // Put down or not, the tool's work is over.
    m_doc.m_nToolMode = tmSelect;
    return 0;
}

bool CKELMORNView::EndPagePlacement(CPlacementObject& frame, const CPointD& ptAt) {
    auto& objects = m_doc.m_selection.m_objects;
    if (objects.size() != 1)
        return false;
    const CDrawPage& carried = *frame.m_pCarriedPage;
    const auto nObjects = static_cast<int32_t>(m_doc.m_page.m_objects.size());
    const auto nGroups = static_cast<int32_t>(m_doc.m_groups.GetCount());
    const int nModel = GetSettingsContext().m_nPlotterModel;
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.reserve(carried.m_objects.size());
    // The objects keep their places to one another: no copy is snapped to the grid on its own.
    m_bTransforming = true;
    for (size_t k = 0; k < carried.m_objects.size(); ++k) {
        std::unique_ptr<CDrawObject> pCopy = FreshCopy(*carried.m_objects[k]);
        if (!pCopy)
            continue;
        pCopy->m_nSourceIndex = nObjects + static_cast<int32_t>(copies.size());
        // The template's groups become groups of their own beside the design's.
        if (pCopy->m_nGroupId != -1)
            pCopy->m_nGroupId += nGroups;
        // The template's layer and colour rows mean nothing here: the copy takes the design's layer
        // of its layer's name, else the first, and its colour row. The move gives them to a copy
        // that it moves.
        pCopy->m_nLayerIndex = 0;
        if (!TransformObject(*pCopy, 0, frame.m_ptSourceOrigin, ptAt)) {
            m_doc.AssignLayer(*pCopy);
            m_doc.RegisterObjectColor(*pCopy, nModel);
        }
        copies.push_back(std::move(pCopy));
    }
    m_bTransforming = false;
    // The frame goes with the page it carries.
    objects = std::move(copies);
    m_doc.m_selection.m_bEditsPending = !objects.empty();
    return CommitPlacement();
}

bool CKELMORNView::EndClipShapePlacement(CPlacementObject& frame, const CPointD& ptAt) {
    std::unique_ptr<CDrawObject> pOutline = FreshCopy(*frame.m_pCarriedPage->m_objects.front());
    if (!pOutline)
        return false;
    pOutline->m_nSourceIndex = 0;
    FitShapeToFrame(*pOutline, CornerBox(frame.m_ptFrame), ptAt);
    // The placement frame is deleted with the outline it hung in place of.
    m_doc.SetSelectedImageOutline(std::move(pOutline));
    m_bClipOutline = CommitPlacement();
    return m_bClipOutline;
}

bool CKELMORNView::CommitPlacement() {
    m_doc.m_selection.m_nEditCounter = 0;
    // The commit renews the working copies; only the frame round them is left to renew.
    m_bSelectionActive = m_doc.CommitSelectionEdits(false);
    if (m_bSelectionActive)
        m_doc.UpdateSelectionFrame();
    return m_bSelectionActive;
}

void CKELMORNView::FitShapeToFrame(CDrawObject& object, const CRectD& rcTarget, const CPointD& ptTarget) {
    SetClipOutlineAttributes(object);
    m_bTransforming = true;
    const CRectD box = object.m_rcBounds;
    const double bw = box.maxX - box.minX;
    const double bh = box.maxY - box.minY;
    const bool bTarget =
        rcTarget.minX != 0.0 || rcTarget.minY != 0.0 || rcTarget.maxX != 0.0 || rcTarget.maxY != 0.0;
    if (bTarget && bw > 0.0 && bh > 0.0) {
        const double sx = (rcTarget.maxX - rcTarget.minX) / bw;
        const double sy = (rcTarget.maxY - rcTarget.minY) / bh;
        // Corner C: the highest, the later one on a tie unless it lies further left.
        size_t c = 0;
        for (size_t i = 1; i < 4; ++i) {
            const CPointD& pt = object.m_ptFrame[i];
            if (pt.y > object.m_ptFrame[c].y ||
                (pt.y == object.m_ptFrame[c].y && pt.x >= object.m_ptFrame[c].x))
                c = i;
        }
        const CPointD C = object.m_ptFrame[c];
        const CPointD O = object.m_ptFrame[(c + 2) % 4];
        // Circles and ellipses scale about their centre, half-way between C and O.
        const bool bCentred = object.GetType() == otCircle || object.GetType() == otEllipse;
        const CPointD goal =
            bCentred ? CPointD{C.x + (sx - 1.0) * (C.x - O.x) * 0.5, C.y + (sy - 1.0) * (C.y - O.y) * 0.5}
                     : CPointD{(C.x - O.x) * sx + O.x, (C.y - O.y) * sy + O.y};
        object.m_nCornerMark[c] = 1;
        TransformObject(object, kKeyFlagShift, C, goal);
        object.m_nCornerMark[c] = 0;
    }
    // The fitted box's lower-left corner goes to the target point.
    TransformObject(object, 0, {object.m_rcBounds.minX, object.m_rcBounds.minY}, ptTarget);
    m_bTransforming = false;
}
