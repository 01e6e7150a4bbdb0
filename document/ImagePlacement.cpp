/*
 * Turns a raster image into an image object sized in millimetres and hands it to the page through
 * the document's selection and its commit.
 */
#include "document/ImagePlacement.h"

#include "document/KELMORNDoc.h"
#include "document/PageFit.h"
#include "document/PlacedPicture.h"
#include "model/FillRecord.h"
#include "model/ImageObject.h"

namespace {

constexpr int32_t kUnstatedResolution = 400;
constexpr double kMillimetresPerInch = 25.4;

} // namespace

std::unique_ptr<CImageObject> MakeImageObject(const CKELMORNDoc& doc, std::unique_ptr<CRasterImage> pImage,
                                              int32_t nResolution, const CPointD& ptAt) {
    const int32_t nDpi = nResolution > 0 ? nResolution : kUnstatedResolution;
    // Pixels become millimetres: 1600 pixels at 400 per inch give 1600 * 25.4 / 400 = 101.6. The
    // image must exist here, and its size is read before ownership moves into the object.
    const CPageFit size =
        FitToPage(pImage->Width() * kMillimetresPerInch / nDpi, pImage->Height() * kMillimetresPerInch / nDpi,
                  doc.m_jobSettings.m_output.m_dDocWidth, doc.m_jobSettings.m_output.m_dDocHeight);
    auto pObject = std::make_unique<CImageObject>();
    pObject->m_dWidth = size.m_dWidth;
    pObject->m_dHeight = size.m_dHeight;
    pObject->m_nResolution = nDpi;
    pObject->m_pImage = std::move(pImage);
    SetPictureAttributes(*pObject, CFillRecord{});
    PlacePictureAt(*pObject, ptAt);
    return pObject;
}

bool PlaceImage(CKELMORNDoc& doc, std::unique_ptr<CRasterImage> pImage, int32_t nResolution,
                const CPointD& ptAt) {
    // The selection has to be empty, since the new object is committed through it and objects
    // already held would go along.
    if (!pImage || !doc.m_selection.m_objects.empty())
        return false;
    std::unique_ptr<CImageObject> pObject = MakeImageObject(doc, std::move(pImage), nResolution, ptAt);
    pObject->m_bSelected = true;
    // One past the last page index, which InsertPosition turns into an append.
    pObject->m_nSourceIndex = static_cast<int32_t>(doc.m_page.m_objects.size());
    doc.AssignLayer(*pObject);
    doc.RegisterObjectColor(*pObject, 0);
    doc.m_selection.m_objects.push_back(std::move(pObject));
    doc.m_selection.m_bEditsPending = true;
    if (!doc.CommitSelectionEdits(false)) {
        doc.ClearSelection();
        return false;
    }
    doc.SetModifiedFlag(true);
    return true;
}
