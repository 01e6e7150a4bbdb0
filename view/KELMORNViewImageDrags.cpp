// The drags of images and metafiles: their handles scale them even in rotation mode, they never
// turn, and they keep their box upright. An image's clip outline takes the same step as the image.
#include "document/KELMORNDoc.h"
#include "model/ImageObject.h"
#include "model/MetafileObject.h"
#include "model/RectObject.h"
#include "view/KELMORNView.h"

namespace {

// The picture's box from its frame: corner 0 and the extent to corner 2.
CPointD BoxSize(const CDrawObject& object) {
    const auto& c = object.m_ptFrame;
    return {c[2].x - c[0].x, c[2].y - c[0].y};
}

} // namespace

int CKELMORNView::DragImageWithOutline(CImageObject& image, uint32_t nFlags, const CPointD& p1,
                                       const CPointD& p2, bool bRotating) {
    if (!image.m_pTraceResult || m_bGroupDrag || m_bGroupApply)
        return 0;
    // A frame of the image's corners and marks takes the step; the outline follows it as a
    // group's member follows the group's frame.
    CRectObject scratch;
    scratch.m_ptFrame = image.m_ptFrame;
    scratch.m_nCornerMark = image.m_nCornerMark;
    scratch.m_nEdgeMark = image.m_nEdgeMark;
    scratch.m_bRotateHandles = bRotating;
    const std::optional<CPointStep> step = StepFrame(scratch, nFlags, p1, p2, true);
    if (step) {
        m_bGroupApply = true;
        m_groupStep = step;
        m_dGroupFrameAngle = 0.0;
        TransformObject(*image.m_pTraceResult, nFlags, p1, p2);
        m_groupStep.reset();
        m_bGroupApply = false;
    }
    return 1;
}

int CKELMORNView::DragImage(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& image = static_cast<CImageObject&>(object);
    // A group's turn leaves a picture where it is.
    if (IsGroupTurn())
        return 0;
    if (image.m_pTraceResult) {
        if (m_bGroupApply)
            TransformObject(*image.m_pTraceResult, nFlags, p1, p2);
        else
            DragImageWithOutline(image, nFlags, p1, p2, false);
    }
    if (!StepFrame(image, nFlags, p1, p2, false))
        return 0;
    const CPointD size = BoxSize(image);
    image.m_ptPosition = image.m_ptFrame[0];
    image.m_dWidth = size.x;
    image.m_dHeight = size.y;
    image.m_dRotation = 0.0;
    return 1;
}

int CKELMORNView::DragMetafile(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& picture = static_cast<CMetafileObject&>(object);
    if (IsGroupTurn())
        return 0;
    if (!StepFrame(picture, nFlags, p1, p2, false))
        return 0;
    picture.m_ptPosition = picture.m_ptFrame[0];
    picture.m_size = BoxSize(picture);
    picture.m_dRotation = 0.0;
    return 1;
}
