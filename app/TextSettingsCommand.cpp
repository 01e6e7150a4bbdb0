/*
 * Copies a text record into the Text Settings dialog, runs it, and copies the answers back after
 * OK. The differs flags travel the same way through one table, so both directions pair each flag
 * with the same field. An attribute added to the record needs a line in both copy blocks, and a
 * table row if it can differ between texts.
 */
#include "app/TextSettingsCommand.h"

#include "common/SettingsContext.h"
#include "dialogs/TextDlg.h"

#include <utility>

namespace {

constexpr std::pair<bool CTextDiffers::*, CTextDlg::Field> kDifferFields[] = {
    {&CTextDiffers::m_bFaceName, CTextDlg::fdFaceName}, {&CTextDiffers::m_bVertical, CTextDlg::fdVertical},
    {&CTextDiffers::m_bCharSet, CTextDlg::fdCharSet},   {&CTextDiffers::m_bWidth, CTextDlg::fdWidth},
    {&CTextDiffers::m_bHeight, CTextDlg::fdHeight},     {&CTextDiffers::m_bAngle, CTextDlg::fdAngle},
    {&CTextDiffers::m_bSpacing, CTextDlg::fdSpacing},   {&CTextDiffers::m_bItalic, CTextDlg::fdItalic},
    {&CTextDiffers::m_bBold, CTextDlg::fdBold},         {&CTextDiffers::m_bUnderline, CTextDlg::fdUnderline},
    {&CTextDiffers::m_bOutline, CTextDlg::fdOutline},
};

} // namespace

bool RunTextSettingsDialog(QWidget* pParent, CPrompter& prompter, bool bSingleByteText, CTextSettings& record,
                           bool bSingleObject, bool bDefaults, CTextDiffers* pDiffers) {
    CTextDlg dialog(pParent, prompter);
    dialog.m_strFaceName = record.m_strFaceName;
    dialog.m_nCharSet = record.m_nCharSet;
    dialog.m_dWidth = record.m_dWidth;
    dialog.m_dHeight = record.m_dHeight;
    dialog.m_dAngle = record.m_dAngle;
    dialog.m_nSpacing = record.m_nSpacing;
    dialog.m_bItalic = record.m_bItalic;
    dialog.m_bBold = record.m_bBold;
    dialog.m_bUnderline = record.m_bUnderline;
    dialog.m_bOutline = record.m_bOutline;
    dialog.m_strText = record.m_strText;
    // The cut flag goes in but is not copied back, so the dialog cannot change it in the record.
    dialog.m_bCutMode = record.m_bCutText;
    dialog.m_bShowText = bSingleObject;
    dialog.m_bMouseAngleAllowed = bDefaults;
    dialog.m_bUseMouseAngle = record.m_bMouseAngle;
    dialog.m_nUnit = GetSettingsContext().m_nSettingUnit;
    dialog.m_bSingleByteText = bSingleByteText;
    // If two selected texts differ in width, m_bWidth is true and the width field starts as
    // undetermined.
    if (pDiffers)
        for (const auto& [pFlag, field] : kDifferFields)
            dialog.m_undetermined[field] = pDiffers->*pFlag;
    // Leaving here keeps the record and the flags untouched on Cancel.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    record.m_strFaceName = dialog.m_strFaceName;
    record.m_nCharSet = dialog.m_nCharSet;
    record.m_dWidth = dialog.m_dWidth;
    record.m_dHeight = dialog.m_dHeight;
    record.m_dAngle = dialog.m_dAngle;
    record.m_nSpacing = dialog.m_nSpacing;
    record.m_bItalic = dialog.m_bItalic;
    record.m_bBold = dialog.m_bBold;
    record.m_bUnderline = dialog.m_bUnderline;
    record.m_bOutline = dialog.m_bOutline;
    record.m_strText = dialog.m_strText;
    record.m_bMouseAngle = dialog.m_bUseMouseAngle;
    // A flag still set after OK means the field stayed undetermined, so its value in the record
    // does not speak for all the texts.
    if (pDiffers)
        for (const auto& [pFlag, field] : kDifferFields)
            pDiffers->*pFlag = dialog.m_undetermined[field];
    return true;
}
