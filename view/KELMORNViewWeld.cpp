// Weld Shapes and Offset Shapes: the selected shapes give way to the outlines the welding module
// makes of them, as one group and one step of the edit history.
#include "common/SettingsContext.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "model/PolylineObject.h"
#include "platform/Prompter.h"
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/WeldRecords.h"
#include "view/WeldingRun.h"

#include <algorithm>

// Both commands end in WeldSelectedShapes and repaint afterwards. Weld passes a distance of 0, so
// the outlines are joined without being grown or shrunk.
void CKELMORNView::CreateWeldCommands() {
    OnCommand(ID_EDIT_WELD_SHAPES, [this] {
        WeldSelectedShapes(0.0, 0, 5.0, 2.0);
        InvalidatePage();
    });
    OnUpdateCommand(ID_EDIT_WELD_SHAPES, [this](CCmdUI& cmdUI) {
        const std::vector<CDrawObject*> sources = WeldSourceObjects(m_doc.m_selection);
        // One text alone is enough to weld, while other shapes need a second source.
        cmdUI.Enable(sources.size() >= 2 || std::any_of(sources.begin(), sources.end(), [](CDrawObject* p) {
                         return p->GetType() == otText;
                     }));
    });
    OnCommand(ID_EDIT_OFFSET_SHAPES, [this] {
        if (!m_pfnRunOffsetDialog)
            return;
        // An empty answer leaves the document and the page untouched.
        if (const std::optional<COffsetChoice> choice =
                m_pfnRunOffsetDialog(GetSettingsContext().m_nSettingUnit)) {
            ApplyOffsetChoice(*choice);
            InvalidatePage();
        }
    });
    // Without a dialog to ask for the offset the command stays greyed.
    OnUpdateCommand(ID_EDIT_OFFSET_SHAPES, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_pfnRunOffsetDialog && !WeldSourceObjects(m_doc.m_selection).empty());
    });
}

int CKELMORNView::ApplyOffsetChoice(const COffsetChoice& choice) {
    // The dialog's value carries no side of its own, so the sign does: a value of 3 to the inside
    // becomes -3, to any other direction +3.
    const double dDirection = choice.m_nDirection == COffsetChoice::dirInside ? -1.0 : 1.0;
    return WeldSelectedShapes(dDirection * choice.m_dValue, choice.m_nJoin, choice.m_dMiterLimit, 2.0);
}

// Returns 0 only when the welding yields nothing, after telling the user; an empty set of sources
// returns 1 with nothing changed.
int CKELMORNView::WeldSelectedShapes(double dDistance, int32_t nJoin, double dMiterLimit,
                                     double dJoinParameter) {
    const std::vector<CDrawObject*> sources = WeldSourceObjects(m_doc.m_selection);
    if (sources.empty())
        return 1;
    std::vector<std::unique_ptr<CPolylineObject>> outlines;
    {
        // The inner block ends this wait cursor before the message box can open.
        const CWaitCursor wait(m_doc.GetHost());
        // A result of 0 or less also drops outlines already delivered, so one test below covers
        // every failure.
        if (RunWelding(sources, {dDistance, nJoin, dMiterLimit, dJoinParameter}, outlines) <= 0)
            outlines.clear();
    }
    // No source has been marked deleted yet, so a failure leaves the drawing as it was.
    if (outlines.empty()) {
        m_doc.GetHost().GetPrompter().MessageBoxId(kIdsWeldFailed, PromptButtons::ok,
                                                   PromptIcon::exclamation);
        return 0;
    }
    const CWaitCursor wait(m_doc.GetHost());
    auto& pageObjects = m_doc.m_page.m_objects;
    for (CDrawObject* pSource : sources) {
        pSource->m_bDeleted = true;
        // The source and the page object at its index are both marked; an index outside the page
        // marks the source alone.
        const int32_t i = pSource->m_nSourceIndex;
        if (i >= 0 && static_cast<size_t>(i) < pageObjects.size())
            pageObjects[i]->m_bDeleted = true;
    }
    // A copy, so that the view's current fill keeps its own type.
    CFillRecord fill = m_fillCurrent;
    fill.m_nFillType = CDrawObject::fmTransparent;
    // Counted once before the loop: with 10 page objects, three outlines get the indices 10, 11
    // and 12.
    const auto nPageObjects = static_cast<int32_t>(pageObjects.size());
    for (size_t k = 0; k < outlines.size(); ++k) {
        std::unique_ptr<CPolylineObject>& pOutline = outlines[k];
        pOutline->m_nFlags |= 1;
        pOutline->RecalcFrame();
        pOutline->SetLineAttributes(m_lineCurrent);
        pOutline->SetFillRecord(fill);
        pOutline->m_nSourceIndex = nPageObjects + static_cast<int32_t>(k);
        m_doc.AssignLayer(*pOutline);
        m_doc.RegisterObjectColor(*pOutline, GetSettingsContext().m_nPlotterModel);
        pOutline->m_bSelected = true;
        // The move leaves pOutline null, so whatever touches the outline has to come before it.
        m_doc.m_selection.m_objects.push_back(std::move(pOutline));
    }
    m_doc.m_selection.m_bEditsPending = true;
    // Grouping comes before the commit, so the commit sees the outlines already grouped.
    m_doc.GroupSelection();
    m_bSelectionActive = !m_doc.m_selection.m_objects.empty();
    m_doc.CommitSelectionEdits(true);
    m_doc.SetModifiedFlag(true);
    return 1;
}
