// Mode 10: an image loaded from a file or scanned is put down on the page at its printed size.
#include "common/SettingsContext.h"
#include "document/ImagePlacement.h"
#include "document/KELMORNDoc.h"
#include "document/PlacedPicture.h"
#include "model/ImageObject.h"
#include "view/KELMORNView.h"

// Carries a raster image from loading to its place on the page. The image waits in m_pPendingImage
// with its resolution until BeginImagePlacement turns it into an object; MovePlacement then shifts
// that object with the pointer, and EndImagePlacement commits it and returns to the select tool.
// Loading has to succeed before StartPlacing is called here.
bool CKELMORNView::InsertImageFile(const std::string& strPath) {
    if (!LoadPendingImage(strPath))
        return false;
    StartPlacing(tmImage);
    update();
    CenterCursor();
    return true;
}

bool CKELMORNView::LoadPendingImage(const std::string& strPath) {
    // The earlier image goes first, so a failed load leaves nothing pending.
    m_pPendingImage.reset();
    int32_t nResolution = 0;
    m_pPendingImage = m_doc.LoadImageFile(strPath, &nResolution);
    m_nPendingResolution = nResolution;
    return m_pPendingImage != nullptr;
}

void CKELMORNView::StartImagePlacement(std::unique_ptr<CRasterImage> pImage, int32_t nResolution) {
    m_pPendingImage = std::move(pImage);
    m_nPendingResolution = nResolution;
    StartPlacing(tmImage);
    update();
}

void CKELMORNView::StartPlacing(ToolMode nMode) {
    m_doc.m_nToolMode = nMode;
    const CDevicePoint pt = LastPointerDoc();
    // If creation does not start, the mode falls back to select, so no placing tool stays active
    // without an object.
    if (!BeginCreation(pt.x, pt.y))
        m_doc.m_nToolMode = tmSelect;
}

int CKELMORNView::BeginImagePlacement(CDevicePoint ptDoc) {
    if (!m_pPendingImage)
        return 0;
    if (!CanBeginObject(false)) {
        // A refused placement also drops the image, so it cannot turn up in a later one.
        m_pPendingImage.reset();
        return 0;
    }
    BeginObject(MakeImageObject(m_doc, std::move(m_pPendingImage), m_nPendingResolution, ToolPoint(ptDoc)));
    return 1;
}

int CKELMORNView::MovePlacement(CDevicePoint ptDoc) {
    XorDrawSelection(false);
    PlacePictureAt(*PendingObject(), ToolPoint(ptDoc));
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndImagePlacement(CDevicePoint ptDoc) {
    auto& image = static_cast<CImageObject&>(*PendingObject());
    PlacePictureAt(image, ToolPoint(ptDoc));
    m_doc.AssignLayer(image);
    m_doc.RegisterObjectColor(image, GetSettingsContext().m_nPlotterModel);
    m_doc.m_selection.m_nEditCounter = 0;
    // The commit's result decides whether the selection stays active; if not, it is emptied.
    m_bSelectionActive = m_doc.CommitSelectionEdits(false);
    if (!m_bSelectionActive)
        m_doc.ClearSelection();
    ClearFeedback();
    // Placed: back to the select tool.
    m_doc.m_nToolMode = tmSelect;
    return 0;
}
