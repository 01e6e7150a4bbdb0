// The text tools, modes 9 and 16: the text typed in the Text Settings dialog follows the pointer,
// a press puts it down, and with the mouse angle a second press turns it about its position.
#include "document/KELMORNDoc.h"
#include "model/TextObject.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"

#include <cmath>
#include <memory>

namespace {

// Tenths of a degree per radian: the angle is cut to a tenth toward zero.
constexpr double kTenthsPerRadian = 572.9577951308232;

CTextObject& AsText(CDrawObject* pObject) {
    return static_cast<CTextObject&>(*pObject);
}

// The direction from the text's position to the pointer, Shift snapping it to the axes and
// diagonals.
double AngleToPointer(const CTextObject& text, uint32_t nFlags, const CPointD& pt) {
    const CPointD q = ConstrainPoint(nFlags, text.m_ptInsert, pt, 0);
    return std::trunc(std::atan2(q.y - text.m_ptInsert.y, q.x - text.m_ptInsert.x) * kTenthsPerRadian) * 0.1;
}

} // namespace

bool CKELMORNView::RunTextSettingsDialog(CTextSettings& record, bool bSingleObject, bool bDefaults,
                                         CTextDiffers* pDiffers) {
    if (!m_pfnRunTextSettingsDialog)
        return false;
    CTextSettings answer = record;
    CTextDiffers differs = pDiffers ? *pDiffers : CTextDiffers{};
    if (!m_pfnRunTextSettingsDialog(answer, bSingleObject, bDefaults, pDiffers ? &differs : nullptr))
        return false;
    // A size of 0 makes no font; a mirrored size keeps its sign.
    for (double* pSize : {&answer.m_dWidth, &answer.m_dHeight})
        if (*pSize == 0.0)
            *pSize = 0.001;
    if (pDiffers) {
        // What stayed undetermined keeps each text's own value.
        if (differs.m_bWidth)
            answer.m_dWidth = record.m_dWidth;
        if (differs.m_bHeight)
            answer.m_dHeight = record.m_dHeight;
        if (differs.m_bAngle)
            answer.m_dAngle = record.m_dAngle;
        if (differs.m_bSpacing)
            answer.m_nSpacing = record.m_nSpacing;
        *pDiffers = differs;
    }
    record = answer;
    return true;
}

int CKELMORNView::AskAndBeginText(bool bCutText, CDevicePoint ptDoc) {
    // A text that could not be begun is not asked for.
    if (!CanBeginObject(false) || !RunTextSettingsDialog(TextToolRecord(bCutText), true, true, nullptr))
        return 0;
    return BeginText(bCutText, ptDoc);
}

int CKELMORNView::BeginText(bool bCutText, CDevicePoint ptDoc) {
    if (!CanBeginObject(false))
        return 0;
    m_textRecord.m_bCutText = false;
    if (bCutText)
        m_cutTextRecord.m_bCutText = true;
    const CTextSettings& record = TextToolRecord(bCutText);
    auto pText = std::make_unique<CTextObject>();
    CTextObject& text = *pText;
    text.m_ptInsert = ToolPoint(ptDoc);
    text.m_dWidth = record.m_dWidth;
    text.m_dHeight = record.m_dHeight;
    text.m_nCharSet = record.m_nCharSet;
    text.SetText(record.m_strText);
    text.SetFaceName(record.m_strFaceName);
    // The mouse turns the text from 0.
    text.m_dAngle = record.m_bMouseAngle ? 0.0 : record.m_dAngle;
    text.m_dReserved = record.m_dReserved;
    text.m_dSlant = 0.0;
    text.m_dWidthFactor = 1.0;
    text.m_nSpacing = record.m_nSpacing;
    text.m_nSpacing2 = record.m_nSpacing2;
    text.m_bItalic = record.m_bItalic;
    text.m_bBold = record.m_bBold;
    text.m_bUnderline = record.m_bUnderline;
    text.m_bOutline = record.m_bOutline;
    text.MeasureText();
    text.LayoutGlyphs();
    BeginObject(std::move(pText));
    // The frame turns with the text from the start.
    text.m_dRotation = text.m_dAngle;
    return 1;
}

int CKELMORNView::MoveText(uint32_t nFlags, CDevicePoint ptDoc) {
    CTextObject& text = AsText(PendingObject());
    XorDrawSelection(false);
    if (m_doc.m_selection.m_nEditCounter >= 1)
        text.m_dAngle = AngleToPointer(text, nFlags, ToolPoint(ptDoc));
    else
        text.m_ptInsert = ToolPoint(ptDoc);
    text.LayoutGlyphs();
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::FixTextPosition(uint32_t nFlags, CDevicePoint ptDoc) {
    CTextObject& text = AsText(PendingObject());
    XorDrawSelection(false);
    text.m_dAngle = AngleToPointer(text, nFlags, ToolPoint(ptDoc));
    text.LayoutGlyphs();
    ++m_doc.m_selection.m_nEditCounter;
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndText(bool bCutText, uint32_t nFlags, CDevicePoint ptDoc) {
    CTextObject& text = AsText(PendingObject());
    if (TextToolRecord(bCutText).m_bMouseAngle)
        text.m_dAngle = AngleToPointer(text, nFlags, ToolPoint(ptDoc));
    text.LayoutGlyphs();
    return FinishObject(text, true);
}

int CKELMORNView::CancelText() {
    if (m_doc.m_selection.m_nEditCounter < 1)
        return DiscardPendingObject();
    CTextObject& text = AsText(PendingObject());
    XorDrawSelection(false);
    --m_doc.m_selection.m_nEditCounter;
    text.m_dAngle = 0.0;
    text.LayoutGlyphs();
    XorDrawSelection(false);
    return 0;
}

int CKELMORNView::PressText(bool bCutText, uint32_t nFlags, CDevicePoint ptDoc) {
    if (TextToolRecord(bCutText).m_bMouseAngle && m_doc.m_selection.m_nEditCounter == 0)
        return FixTextPosition(nFlags, ptDoc);
    return EndText(bCutText, nFlags, ptDoc);
}

int CKELMORNView::EscapeText(bool bCutText, CDevicePoint ptDoc) {
    if (CancelText() == 0)
        return 1;
    // Dropped while following: the dialog again for a new text.
    return AskAndBeginText(bCutText, ptDoc);
}
