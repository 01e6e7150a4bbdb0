// The operations on image objects and the trace results (outlines) they carry.
#include "document/KELMORNDoc.h"
#include "model/ImageObject.h"

namespace {

// Yields null for an object of another class and for an empty pointer, so callers test the result
// before using it.
CImageObject* AsImage(const std::unique_ptr<CDrawObject>& pObject) {
    return dynamic_cast<CImageObject*>(pObject.get());
}

} // namespace

bool CKELMORNDoc::IsImageSelected() const {
    return m_selection.m_objects.size() == 1 && AsImage(m_selection.m_objects.front()) != nullptr;
}

bool CKELMORNDoc::SelectedImageHasOutline() const {
    return GetSelectedImage(true) != nullptr;
}

// The returned pointer stays owned by the selection set, or by the image when the outline is asked
// for. It is null without a single selected image or, with bOutline, when that image carries no
// outline.
CDrawObject* CKELMORNDoc::GetSelectedImage(bool bOutline) const {
    if (!IsImageSelected())
        return nullptr;
    CImageObject* pImage = AsImage(m_selection.m_objects.front());
    return bOutline ? pImage->m_pTraceResult.get() : pImage;
}

// Takes ownership in either case: on false the outline passed in is destroyed with the parameter.
// On success the previous outline is destroyed, so a pointer got earlier from
// GetSelectedImage(true) must not be used again. Only the object in the selection set changes
// here, not the page.
bool CKELMORNDoc::SetSelectedImageOutline(std::unique_ptr<CDrawObject> pOutline) {
    if (!IsImageSelected())
        return false;
    AsImage(m_selection.m_objects.front())->m_pTraceResult = std::move(pOutline);
    return true;
}

bool CKELMORNDoc::DeleteSelectedImageOutline() {
    if (!IsImageSelected())
        return false;
    AsImage(m_selection.m_objects.front())->m_pTraceResult.reset();
    return true;
}

bool CKELMORNDoc::ImageHasOutline(int32_t nIndex) const {
    return GetImageOutline(nIndex) != nullptr;
}

CDrawObject* CKELMORNDoc::GetImageOutline(int32_t nIndex) const {
    // The negative test comes first because the cast would turn -1 into a huge unsigned index.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_page.m_objects.size())
        return nullptr;
    const CImageObject* pImage = AsImage(m_page.m_objects[static_cast<size_t>(nIndex)]);
    return pImage ? pImage->m_pTraceResult.get() : nullptr;
}

// The object count stands for "none". With five objects, a single selected image with an outline
// at 2 gives 2; selected ones at 2 and 4 give 5.
size_t CKELMORNDoc::RememberedImage() const {
    const size_t nCount = m_page.m_objects.size();
    if (!m_bShowTraceResults)
        return nCount;
    size_t nFound = nCount;
    for (size_t i = 0; i < nCount; ++i) {
        if (!m_page.m_objects[i]->m_bSelected || !ImageHasOutline(static_cast<int32_t>(i)))
            continue;
        if (nFound != nCount)
            return nCount; // more than one
        nFound = i;
    }
    return nFound;
}

CDrawObject& CKELMORNDoc::HitTarget(size_t i, size_t nRemembered) const {
    // The outline can be dereferenced because RememberedImage gives an index below the count only
    // for an image that has one.
    if (i == nRemembered)
        return *GetImageOutline(static_cast<int32_t>(i));
    return *m_page.m_objects[i];
}
