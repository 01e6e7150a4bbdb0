// Templates, Shapes and Insert My Library: the template file is loaded into a page of its own and
// placed with the mouse in mode 15 (templates) or 17 (shapes); in Clip Image mode its first closed
// figure becomes the selected image's clip outline.
#include "common/UserAbort.h"
#include "document/ClipShape.h"
#include "document/DocumentFile.h"
#include "document/DocumentHost.h"
#include "document/GroupList.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "model/DrawObject.h"
#include "model/LayerList.h"
#include "output/JobSettings.h"
#include "platform/Prompter.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/MdiChild.h"
#include "view/KELMORNView.h"
#include "view/TemplateCommands.h"
#include "view/ViewHost.h"

#include <QMdiArea>

namespace {

constexpr uint32_t kIdsNoClipTemplate = 1680;
constexpr uint32_t kIdsNoClipShape = 1681;

// The objects name their layers, which the layer indices of the template's own table cannot do
// once they are copied into a design; the groups are numbered from 0 in page order.
void TakeTemplateTables(CDrawPage& page, const CLayerList& layers) {
    for (const auto& pObject : page.m_objects) {
        const int32_t nLayer = pObject->m_nLayerIndex;
        if (nLayer >= 0 && static_cast<size_t>(nLayer) < layers.GetCount())
            pObject->m_strLayer = layers.GetAt(static_cast<size_t>(nLayer)).m_strName;
    }
    CGroupList groups;
    groups.RebuildGroups(page);
    groups.StoreGroupIds(page);
}

} // namespace

void CKELMORNView::CreateTemplateCommands() {
    OnCommand(ID_INSERT_TEMPLATE, [this] { OnTemplateCommand(false); });
    OnCommand(ID_INSERT_SHAPES, [this] { OnTemplateCommand(true); });
    for (const auto& [nID, nMode] :
         {std::pair{ID_INSERT_TEMPLATE, tmTemplate}, std::pair{ID_INSERT_SHAPES, tmShape}})
        OnUpdateCommand(nID, [this, nMode](CCmdUI& cmdUI) {
            cmdUI.Enable(m_pHost && !IsFrameIconic());
            cmdUI.SetCheck(m_doc.m_nToolMode == nMode);
        });
    OnCommand(ID_INSERT_MY_LIBRARY, [this] { OnInsertMyLibrary(); });
}

void CKELMORNView::OnTemplateCommand(bool bShapes) {
    const ToolMode nMode = bShapes ? tmShape : tmTemplate;
    // The command of the current placement, with nothing under way, puts the tool down.
    if (m_doc.m_nToolMode == nMode && GetToolState() != ToolState::creating) {
        m_doc.m_nToolMode = tmSelect;
        InvalidatePage();
        return;
    }
    if (!m_pHost)
        return;
    m_bHandMode = false;
    ClearForTemplate();
    m_strTemplatePath = m_pHost->RunPicker(bShapes);
    PlaceTemplateFile(bShapes);
}

void CKELMORNView::OnInsertMyLibrary() {
    // The template may come from another program, for whichever design is in front.
    if (CMdiChild* pFrame = GetParentFrame();
        pFrame && pFrame->mdiArea() && pFrame->mdiArea()->activeSubWindow() != pFrame)
        pFrame->mdiArea()->setActiveSubWindow(pFrame);
    m_bHandMode = false;
    ClearForTemplate();
    PlaceTemplateFile(false);
}

void CKELMORNView::ClearForTemplate() {
    if (!m_bClipImage) {
        AbandonPendingCreation();
        EndMouseOperation();
    } else if (m_bClipOutline) {
        // The shape to come replaces the image's outline.
        m_doc.DeleteSelectedImageOutline();
        m_bClipOutline = false;
    } else {
        AbandonPendingCreation();
    }
    InvalidatePage();
}

void CKELMORNView::PlaceTemplateFile(bool bShapes) {
    if (m_strTemplatePath.empty()) {
        // Nothing chosen: in Clip Image mode the image stays selected for the next try.
        if (!m_bClipImage)
            EndMouseOperation();
        return;
    }
    auto pPage = std::make_unique<CDrawPage>();
    DocLoadResult result = DocLoadResult::loaded;
    {
        const CWaitCursor wait(m_doc.GetHost());
        g_bUserAbort = 0;
        CLayerList layers;
        CJobSettings settings;
        result = LoadDocument(m_strTemplatePath, layers, *pPage, settings, m_doc.GetHost().GetUnit());
        // A template without objects would leave a frame round nothing.
        if (result == DocLoadResult::loaded && pPage->m_objects.empty())
            result = DocLoadResult::noValidData;
        if (result == DocLoadResult::loaded)
            TakeTemplateTables(*pPage, layers);
    }
    m_pPendingPage.reset();
    if (result != DocLoadResult::loaded) {
        m_doc.ReportLoadFailure(result);
        m_doc.m_nToolMode = tmSelect;
        return;
    }
    if (m_bClipImage) {
        // Only the first closed figure can clip the image, alone and in no group.
        const CDrawObject* pShape = FindClipShape(*pPage);
        if (!pShape) {
            m_doc.GetHost().GetPrompter().MessageBoxId(bShapes ? kIdsNoClipShape : kIdsNoClipTemplate,
                                                       PromptButtons::ok, PromptIcon::exclamation);
            m_doc.m_nToolMode = tmSelect;
            return;
        }
        auto pShapePage = std::make_unique<CDrawPage>();
        for (auto& pObject : pPage->m_objects)
            if (pObject.get() == pShape)
                pShapePage->m_objects.push_back(std::move(pObject));
        pShapePage->m_objects.front()->m_nGroupId = -1;
        pPage = std::move(pShapePage);
    }
    m_pPendingPage = std::move(pPage);
    StartPlacing(bShapes ? tmShape : tmTemplate);
    InvalidatePage();
    CenterCursor();
}
