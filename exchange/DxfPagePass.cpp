/*
 * Finishes the imported objects one by one and then picks the page's extents. The objects go
 * first, because the last fallback for the extents joins the bounds they were given.
 */
#include "exchange/DxfPagePass.h"

#include "model/BoxBuilder.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/LayerList.h"

namespace {

// Width and height count from 0, or from a negative minimum.
bool IsUsableRect(const CPointD& ptMin, const CPointD& ptMax) {
    const double w = ptMin.x < 0.0 ? ptMax.x - ptMin.x : ptMax.x;
    const double h = ptMin.y < 0.0 ? ptMax.y - ptMin.y : ptMax.y;
    // A rectangle from (0, 0) to (0, 0) fails, while one from (5, 5) to (5, 5) passes, since its
    // sizes count as 5.
    return !(w == 0.0 && h == 0.0) && ptMax.x >= ptMin.x && ptMax.y >= ptMin.y;
}

bool IsZeroBox(const CRectD& r) {
    return r.minX == 0.0 && r.minY == 0.0 && r.maxX == 0.0 && r.maxY == 0.0;
}

} // namespace

void SettleImportedObjects(const CLayerList& layers, CDrawPage& page) {
    for (const auto& pObject : page.m_objects) {
        // The frame is taken from the bounds, so these are computed first; an ellipse gets its arc
        // from three points instead.
        pObject->RecalcBounds();
        if (pObject->GetType() == otEllipse)
            static_cast<CEllipseObject&>(*pObject).CalcArcFrom3Points();
        else
            pObject->ResetFrameFromBounds();
        pObject->FindLayerIndex(layers);
        pObject->ResolveColor(layers);
    }
}

void SettlePageExtents(CDrawPage& page) {
    if (IsUsableRect(page.m_ptExtMin, page.m_ptExtMax))
        return;
    page.m_ptExtMin = page.m_ptLimMin;
    page.m_ptExtMax = page.m_ptLimMax;
    if (IsUsableRect(page.m_ptExtMin, page.m_ptExtMax))
        return;
    bool bAny = false;
    CBoxBuilder box;
    for (const auto& pObject : page.m_objects) {
        // An all-zero box would pull the union to the origin: with the other boxes between 100 and
        // 200, the minimum would become 0.
        if (!IsZeroBox(pObject->m_rcBounds)) {
            box.Take(pObject->m_rcBounds);
            bAny = true;
        }
    }
    const CRectD u = bAny ? box.Sorted() : CRectD{};
    page.m_ptExtMin = {u.minX, u.minY};
    page.m_ptExtMax = {u.maxX, u.maxY};
}
