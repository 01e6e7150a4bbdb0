#pragma once
// The attributes of text as the Text Settings dialog edits them: the text tools' two default
// records, and what the selected texts share. The differs flags mark attributes on which several
// selected texts disagree.

#include <cstdint>
#include <string>

class CTextObject;

struct CTextSettings {
    std::string m_strText;
    std::string m_strFaceName;
    int32_t m_nCharSet = 1;
    double m_dWidth = 20.0; // mm; negative mirrors
    double m_dHeight = 20.0;
    double m_dReserved = 1.0; // carried to and from the text object's reserved value
    double m_dAngle = 0.0;    // degrees
    bool m_bMouseAngle = false;
    int32_t m_nSpacing = 0;
    int32_t m_nSpacing2 = 0;
    bool m_bItalic = false;
    bool m_bBold = false;
    bool m_bUnderline = false;
    bool m_bOutline = true;
    bool m_bCutText = false;
};

struct CTextDiffers {
    bool m_bFaceName = false;
    bool m_bVertical = false; // the vertical form: an "@" in the face name
    bool m_bCharSet = false;
    bool m_bWidth = false;
    bool m_bHeight = false;
    bool m_bAngle = false;
    bool m_bSpacing = false; // both integer settings
    bool m_bItalic = false;
    bool m_bBold = false;
    bool m_bUnderline = false;
    bool m_bOutline = false;
};

// The record a text tool starts with: "Arial" for print text, no face for cut text, an inch high
// in inches or on a letter plotter, else 20 mm.
CTextSettings DefaultTextSettings(bool bCutText);

// A text object's attributes; its outline switch is also its cut-text role.
CTextSettings TextSettingsOf(const CTextObject& text);
// The flags of what differs between two texts' records are added to differs.
void MarkDifferences(const CTextSettings& a, const CTextSettings& b, CTextDiffers& differs);

// Copies to the object what the dialog changed: with no differs flags every field that differs
// between the new and the old record, with them every field whose flag is clear (the text only
// when it changed). The character count follows the text's character set; an outline switched off
// takes the text off the cut. True when the object changed.
bool ApplyTextFields(CTextObject& text, const CTextSettings& newRecord, const CTextSettings& oldRecord,
                     const CTextDiffers* pDiffers);
