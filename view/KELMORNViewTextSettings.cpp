// The text settings of the selection: what the selected texts share, and the dialog's answer
// written back to them; without a selected text the dialog edits the text tools' defaults.
#include "document/KELMORNDoc.h"
#include "model/TextObject.h"
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/TextSettingsCommands.h"

namespace {

// The two kinds are bits of m_nTextKinds, so a selection holding both gives 3.
// CollectTextAttributes folds one text at a time into the shared record, the difference marks, the
// count and the kinds; the update handlers and RunTextSettings run CollectSelection before they
// read these. The dialog's answer then passes through ApplyTextSettings to the selected texts, and
// CommitAttributeEdits follows if at least one changed.
constexpr int kPrintTextSelected = 1;
constexpr int kCutTextSelected = 2;

CTextObject* AsText(const std::unique_ptr<CDrawObject>& pObject) {
    return pObject->GetType() == otText ? static_cast<CTextObject*>(pObject.get()) : nullptr;
}

} // namespace

void CKELMORNView::CreateTextSettingsCommands() {
    for (const uint32_t nID :
         {ID_TEXT_SETTINGS, ID_PRINT_TEXT_SETTINGS, ID_CUT_TEXT_SETTINGS, ID_TEXT_TOOL_SETTINGS}) {
        const bool bCutText = nID == ID_CUT_TEXT_SETTINGS || nID == ID_TEXT_TOOL_SETTINGS;
        OnCommand(nID, [this, bCutText] { RunTextSettings(bCutText); });
        OnUpdateCommand(nID, [this, bCutText](CCmdUI& cmdUI) {
            // Print and cut texts are edited apart: the other kind in the selection greys the command.
            CollectSelection(nullptr, false);
            // A selection of cut texts alone gives 2, which greys the print text commands and
            // leaves the cut text ones enabled; a mixed one greys both.
            const int nOtherKind = bCutText ? kPrintTextSelected : kCutTextSelected;
            cmdUI.Enable(m_pfnRunTextSettingsDialog && CanEdit() && !m_bClipImage &&
                         !(m_nTextKinds & nOtherKind));
        });
    }
}

void CKELMORNView::CollectTextAttributes(const CDrawObject& object) {
    if (object.GetType() != otText)
        return;
    const auto& text = static_cast<const CTextObject&>(object);
    const CTextSettings record = TextSettingsOf(text);
    // The first text has nothing to be compared with. Each later one is compared with the text
    // before it, which is enough: heights of 5, 5 and 8 show their difference at the third.
    if (m_nTextObjects > 0)
        MarkDifferences(m_textSelection, record, m_textDiffers);
    m_textSelection = record;
    ++m_nTextObjects;
    m_nTextKinds |= text.m_bOutline ? kCutTextSelected : kPrintTextSelected;
}

void CKELMORNView::RunTextSettings(bool bCutText) {
    if (!m_pfnRunTextSettingsDialog)
        return;
    AbandonPendingCreation();
    CollectSelection(nullptr, false);
    if (m_nTextObjects == 0) {
        RunTextSettingsDialog(TextToolRecord(bCutText), true, true, nullptr);
        return;
    }
    // The record from before the dialog is kept, since ApplyTextSettings needs both the old and
    // the new values.
    const CTextSettings oldRecord = m_textSelection;
    CTextSettings newRecord = oldRecord;
    const bool bSingle = m_nTextObjects == 1;
    CTextDiffers differs = m_textDiffers;
    // A single text cannot differ from itself, so no difference marks are passed for it, here or
    // to ApplyTextSettings.
    if (!RunTextSettingsDialog(newRecord, bSingle, false, bSingle ? nullptr : &differs))
        return;
    int nChanged = 0;
    // ApplyTextSettings returns true once it meets a text, changed or not, so the count decides
    // whether there is something to commit.
    if (ApplyTextSettings(newRecord, oldRecord, &nChanged, bSingle ? nullptr : &differs) && nChanged > 0) {
        m_doc.m_selection.m_bEditsPending = true;
        CommitAttributeEdits(nChanged >= 2);
    }
}

bool CKELMORNView::ApplyTextSettings(const CTextSettings& newRecord, const CTextSettings& oldRecord,
                                     int* pCount, const CTextDiffers* pDiffers) {
    int nChanged = 0;
    bool bAnyText = false;
    for (const auto& pObject : m_doc.m_selection.m_objects) {
        CTextObject* pText = AsText(pObject);
        if (!pText)
            continue;
        bAnyText = true;
        if (!ApplyTextFields(*pText, newRecord, oldRecord, pDiffers))
            continue;
        // Only a text whose fields changed is measured and laid out again; the others keep their
        // glyphs and are not counted.
        pText->MeasureText();
        pText->LayoutGlyphs();
        ++nChanged;
    }
    if (pCount)
        *pCount = nChanged;
    return bAnyText;
}
