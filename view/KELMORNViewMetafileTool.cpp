// Mode 14: a metafile loaded from a file follows the pointer; a press puts it down with the strokes
// of its cut-line pens grouped beside it.
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/MetafilePlacement.h"
#include "document/PlacedPicture.h"
#include "exchange/metafile/MetaFileDC.h"
#include "model/MetafileObject.h"
#include "platform/Prompter.h"
#include "view/ImportCommands.h"
#include "view/KELMORNView.h"

#include <new>

namespace {

// Carries a metafile from its file to the page. LoadPendingMetafile fills m_pPendingMetafile,
// BeginMetafilePlacement passes it on into a picture that becomes the pending object, and a press
// puts that down or DiscardPlacement drops it. Both endings return to tmSelect and report 0, as no
// creation goes on.
constexpr uint32_t kIdsNoMemory = 1654;
constexpr uint32_t kIdsMetafileNotLoaded = 1677;

} // namespace

bool CKELMORNView::InsertMetafileFile(const std::string& strPath) {
    if (!LoadPendingMetafile(strPath))
        return false;
    StartPlacing(tmMetafile);
    update();
    CenterCursor();
    return true;
}

bool CKELMORNView::LoadPendingMetafile(const std::string& strPath) {
    // The earlier metafile goes first, so after a failed load none is left to be placed.
    m_pPendingMetafile.reset();
    uint32_t nMessage = 0;
    try {
        // Running out of memory, here or inside Load, becomes a message. Other exceptions pass to
        // the caller.
        m_pPendingMetafile = std::make_unique<CMetaFileDC>();
        if (m_pPendingMetafile->Load(strPath) != 0)
            nMessage = kIdsMetafileNotLoaded;
    } catch (const std::bad_alloc&) {
        nMessage = kIdsNoMemory;
    }
    if (nMessage == 0)
        return true;
    m_pPendingMetafile.reset();
    m_doc.GetHost().GetPrompter().MessageBoxId(nMessage, PromptButtons::ok, PromptIcon::exclamation);
    return false;
}

MetafileDisplayColors CKELMORNView::MetafileColors() const {
    return m_importSettings ? DisplayColorsOf(m_importSettings->m_metaFileColors) : kFactoryMetafileColors;
}

int CKELMORNView::BeginMetafilePlacement(CDevicePoint ptDoc) {
    if (!m_pPendingMetafile)
        return 0;
    if (!CanBeginObject(false)) {
        // A refused start gives up the loaded metafile too, so placing it later needs a new load.
        m_pPendingMetafile.reset();
        return 0;
    }
    std::unique_ptr<CMetafileObject> pPicture =
        MakeMetafileObject(m_doc, std::move(m_pPendingMetafile), ToolPoint(ptDoc), m_fillCurrent);
    if (!pPicture)
        return 0;
    BeginObject(std::move(pPicture));
    return 1;
}

int CKELMORNView::EndMetafilePlacement(CDevicePoint ptDoc) {
    // The cast is unchecked and relies on BeginMetafilePlacement having made the pending object.
    auto& picture = static_cast<CMetafileObject&>(*PendingObject());
    PlacePictureAt(picture, ToolPoint(ptDoc));
    m_doc.m_selection.m_nEditCounter = 0;
    // Finish decides whether a selection remains active, so its result must be stored before the
    // mode changes.
    m_bSelectionActive = CMetafilePlacement(m_doc, MetafileColors()).Finish(picture);
    ClearFeedback();
    // Put down or not, the tool's work is over.
    m_doc.m_nToolMode = tmSelect;
    return 0;
}

int CKELMORNView::DiscardPlacement() {
    DiscardPendingObject();
    m_doc.m_nToolMode = tmSelect;
    return 0;
}
