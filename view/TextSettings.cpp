/*
 * Carries text attributes between text objects and the record that the dialog edits.
 * TextSettingsOf reads an object into a record, MarkDifferences collects where records disagree,
 * and ApplyTextFields writes the answer back. Its fields pass through one CFieldCopy, which
 * decides what to take and remembers whether anything changed.
 */
#include "view/TextSettings.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "model/TextObject.h"
#include "view/NormalisedAngle.h"

#include <string>

namespace {

constexpr uint32_t IDS_DEFAULT_TEXT_FACE = 1204;
constexpr double kInch = 25.4;       // mm
constexpr double kMetricSize = 20.0; // mm

// An "@" anywhere in the face name counts, not just at its start.
bool IsVertical(const std::string& strFaceName) {
    return strFaceName.find('@') != std::string::npos;
}

// One field of the dialog's answer: with differs flags it is taken unless its flag is set, without
// them (or without a flag of its own) only when the dialog changed it.
class CFieldCopy {
public:
    // Keeps only the pointer, so the flags must outlive this object; null means there are none.
    explicit CFieldCopy(const CTextDiffers* pDiffers) : m_pDiffers(pDiffers) {}

    template <class T> void Take(T& field, const T& newValue, const T& oldValue, bool CTextDiffers::*pFlag) {
        // With a clear flag the new value is taken even if the dialog left it alone: old and new
        // both 25 still replace a field of 20. Without flags, equal old and new values leave the
        // field as it is.
        const bool bCopy = m_pDiffers && pFlag ? !(m_pDiffers->*pFlag) : newValue != oldValue;
        // Writing a value the field already has does not count as a change.
        if (!bCopy || field == newValue)
            return;
        field = newValue;
        m_bChanged = true;
    }
    bool Changed() const { return m_bChanged; }

private:
    const CTextDiffers* m_pDiffers;
    bool m_bChanged = false;
};

} // namespace

CTextSettings DefaultTextSettings(bool bCutText) {
    const CSettingsContext& context = GetSettingsContext();
    CTextSettings record;
    if (!bCutText)
        record.m_strFaceName = LoadString(IDS_DEFAULT_TEXT_FACE);
    // Width and height start equal, at 25.4 mm or 20 mm.
    record.m_dWidth = record.m_dHeight =
        context.m_nSettingUnit == 1 || IsLetterMode(context) ? kInch : kMetricSize;
    record.m_bCutText = bCutText;
    return record;
}

CTextSettings TextSettingsOf(const CTextObject& text) {
    CTextSettings record;
    record.m_strText = text.m_strText;
    record.m_strFaceName = text.m_strFaceName;
    record.m_nCharSet = text.m_nCharSet;
    record.m_dWidth = text.m_dWidth;
    record.m_dHeight = text.m_dHeight;
    record.m_dReserved = text.m_dReserved;
    // The record holds the angle within one turn: an object at -90 reads 270.
    record.m_dAngle = NormalisedAngle(text.m_dAngle);
    record.m_nSpacing = text.m_nSpacing;
    record.m_nSpacing2 = text.m_nSpacing2;
    record.m_bItalic = text.m_bItalic;
    record.m_bBold = text.m_bBold;
    record.m_bUnderline = text.m_bUnderline;
    record.m_bOutline = record.m_bCutText = text.m_bOutline;
    return record;
}

// Flags are only ever set here, so calls over several pairs add up and differs must start clear.
// Sizes and angles are compared exactly, with no tolerance.
void MarkDifferences(const CTextSettings& a, const CTextSettings& b, CTextDiffers& differs) {
    differs.m_bFaceName |= a.m_strFaceName != b.m_strFaceName;
    differs.m_bVertical |= IsVertical(a.m_strFaceName) != IsVertical(b.m_strFaceName);
    differs.m_bCharSet |= a.m_nCharSet != b.m_nCharSet;
    differs.m_bWidth |= a.m_dWidth != b.m_dWidth;
    differs.m_bHeight |= a.m_dHeight != b.m_dHeight;
    differs.m_bAngle |= a.m_dAngle != b.m_dAngle;
    // One flag stands for both spacing values, and ApplyTextFields uses it for both.
    differs.m_bSpacing |= a.m_nSpacing != b.m_nSpacing || a.m_nSpacing2 != b.m_nSpacing2;
    differs.m_bItalic |= a.m_bItalic != b.m_bItalic;
    differs.m_bBold |= a.m_bBold != b.m_bBold;
    differs.m_bUnderline |= a.m_bUnderline != b.m_bUnderline;
    differs.m_bOutline |= a.m_bOutline != b.m_bOutline;
}

bool ApplyTextFields(CTextObject& text, const CTextSettings& newRecord, const CTextSettings& oldRecord,
                     const CTextDiffers* pDiffers) {
    // One copier serves all the fields, so Changed answers for the whole object.
    CFieldCopy copy(pDiffers);
    copy.Take(text.m_strFaceName, newRecord.m_strFaceName, oldRecord.m_strFaceName,
              &CTextDiffers::m_bFaceName);
    copy.Take(text.m_nCharSet, newRecord.m_nCharSet, oldRecord.m_nCharSet, &CTextDiffers::m_bCharSet);
    copy.Take(text.m_dWidth, newRecord.m_dWidth, oldRecord.m_dWidth, &CTextDiffers::m_bWidth);
    copy.Take(text.m_dHeight, newRecord.m_dHeight, oldRecord.m_dHeight, &CTextDiffers::m_bHeight);
    copy.Take(text.m_dAngle, newRecord.m_dAngle, oldRecord.m_dAngle, &CTextDiffers::m_bAngle);
    copy.Take(text.m_nSpacing, newRecord.m_nSpacing, oldRecord.m_nSpacing, &CTextDiffers::m_bSpacing);
    copy.Take(text.m_nSpacing2, newRecord.m_nSpacing2, oldRecord.m_nSpacing2, &CTextDiffers::m_bSpacing);
    copy.Take(text.m_bItalic, newRecord.m_bItalic, oldRecord.m_bItalic, &CTextDiffers::m_bItalic);
    copy.Take(text.m_bBold, newRecord.m_bBold, oldRecord.m_bBold, &CTextDiffers::m_bBold);
    copy.Take(text.m_bUnderline, newRecord.m_bUnderline, oldRecord.m_bUnderline, &CTextDiffers::m_bUnderline);
    copy.Take(text.m_bOutline, newRecord.m_bOutline, oldRecord.m_bOutline, &CTextDiffers::m_bOutline);
    // A null flag means the value is taken only when the dialog changed it, even when differs
    // flags are given.
    copy.Take(text.m_dReserved, newRecord.m_dReserved, oldRecord.m_dReserved, nullptr);
    // The text is changed in a local copy, and SetText then stores it. Several texts with
    // different strings keep their own unless the dialog's text was edited.
    std::string strText = text.m_strText;
    copy.Take(strText, newRecord.m_strText, oldRecord.m_strText, nullptr);
    // An unchanged object returns before SetText and keeps its output switch.
    if (!copy.Changed())
        return false;
    // The count follows the text's character set, double-byte characters counting once.
    text.SetText(strText);
    // This follows any change, not just one to the outline: a text without outline that gets a new
    // width also has its output switched off.
    if (!text.m_bOutline)
        text.m_bOutput = false;
    return true;
}
