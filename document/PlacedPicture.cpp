/*
 * Sets place and frame of a picture by its concrete type, and its pen and fill attributes.
 */
#include "document/PlacedPicture.h"

#include "model/FillRecord.h"
#include "model/ImageObject.h"
#include "model/MetafileObject.h"

void PlacePictureAt(CDrawObject& picture, const CPointD& ptAt) {
    if (auto* pImage = dynamic_cast<CImageObject*>(&picture)) {
        pImage->m_ptPosition = ptAt;
    } else if (auto* pMetafile = dynamic_cast<CMetafileObject*>(&picture)) {
        const CPointD corner{ptAt.x + pMetafile->m_size.x, ptAt.y + pMetafile->m_size.y};
        pMetafile->m_ptPosition = ptAt;
        // At (10, 20) with size 30 by 40 the frame runs (10, 20), (40, 20), (40, 60), (10, 60).
        pMetafile->m_ptFrame = {ptAt, CPointD{corner.x, ptAt.y}, corner, CPointD{ptAt.x, corner.y}};
    } else {
        return;
    }
    picture.m_dRotation = 0.0;
    // The image's bounds bring its frame with them.
    picture.RecalcBounds();
}

void SetPictureAttributes(CDrawObject& picture, const CFillRecord& fill) {
    picture.m_crPen = 0xFFFFFF;
    picture.m_nLineStyle = CDrawObject::lsNull;
    picture.m_nLineWidth = 1;
    // A copy, so that the caller's record keeps its own fill type.
    CFillRecord unfilled = fill;
    unfilled.m_nFillType = CDrawObject::fmTransparent;
    picture.SetFillRecord(unfilled);
}
