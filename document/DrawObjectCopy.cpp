/*
 * Copies drawing objects in two steps, first an empty object of the source's type and then its
 * contents, so a clone fails whenever either step refuses the source.
 */
#include "document/DrawObjectCopy.h"

#include "model/ArcObject.h"
#include "model/DrawObjectFactory.h"
#include "model/RectObject.h"

std::unique_ptr<CDrawObject> CreateSameType(const CDrawObject* pSource) {
    // Types above otMetafile get no object; the null test must come first because the type is read
    // from the source.
    if (!pSource || pSource->GetType() > otMetafile)
        return nullptr;
    return CreateDrawObject(pSource->GetType());
}

CDrawObject* CopyDrawObject(CDrawObject* pTarget, const CDrawObject* pSource, const CPointD& offset) {
    if (!pTarget || !pSource || pSource->GetType() > otMetafile || pTarget->GetType() != pSource->GetType())
        return nullptr;
    // The arc's full copy carries its angles as well.
    auto* pArc = dynamic_cast<CArcObject*>(pTarget);
    const auto* pSourceArc = dynamic_cast<const CArcObject*>(pSource);
    if (pSource->GetType() == otArc && pArc && pSourceArc)
        pArc->CopyArcShape(*pSourceArc, offset);
    else
        pTarget->CopyShape(*pSource, offset);
    return pTarget;
}

std::unique_ptr<CDrawObject> CloneDrawObject(const CDrawObject& source, const CPointD& offset) {
    std::unique_ptr<CDrawObject> pCopy = CreateSameType(&source);
    // A null pCopy needs no test of its own: CopyDrawObject returns null for a missing target.
    if (!CopyDrawObject(pCopy.get(), &source, offset))
        return nullptr;
    return pCopy;
}

std::unique_ptr<CRectObject> CloneFrame(const CRectObject& frame, const CPointD& offset) {
    auto pCopy = std::make_unique<CRectObject>();
    pCopy->CopyShape(frame, offset);
    return pCopy;
}
