/*
 * Carries the document's setting values into the settings dialog and back. A cancelled dialog
 * leaves the caller's values untouched, since they are written after acceptance.
 */
#include "app/DocumentSettingsCommand.h"

#include "dialogs/DocSettingDlg.h"
#include "document/DocSettingValues.h"

#include <algorithm>

bool RunDocSettingDialog(QWidget* pParent, CPrompter& prompter, CDocSettingValues& values) {
    CDocSettingDlg dialog(pParent, prompter);
    dialog.m_paper = values.paper;
    dialog.m_nOrientation = values.bLandscape != 0 ? 1 : 0;
    dialog.m_bRegMarks = values.bUseRegMarks;
    // The dialog's list must hold at least as many sizes as the caller's, and the copy back needs
    // the reverse.
    std::copy(values.userSizes.begin(), values.userSizes.end(), dialog.m_userSizes.begin());
    dialog.m_nUnit = values.nUnit;
    dialog.m_nPlotterModel = values.nModel;
    dialog.m_bNewDocument = values.bNewDocument ? 1 : 0;
    dialog.m_nPaperId = values.nPaperId;
    dialog.m_bCarrierSheet = values.bCarrierSheet;
    dialog.m_bMarginExpansion = values.bMarginExpansion;
    // A quiet call selects the paper without showing the dialog and counts as accepted.
    if (values.bQuiet)
        dialog.SelectCurrentPaper();
    else if (dialog.exec() != QDialog::Accepted)
        return false;
    // Unit, plotter model and the new-document mark go in but are not copied back.
    values.paper = dialog.m_paper;
    values.bLandscape = dialog.m_nOrientation;
    values.bUseRegMarks = dialog.m_bRegMarks;
    std::copy(dialog.m_userSizes.begin(), dialog.m_userSizes.end(), values.userSizes.begin());
    values.nPaperId = dialog.m_nPaperId;
    values.bCarrierSheet = dialog.m_bCarrierSheet;
    values.bMarginExpansion = dialog.m_bMarginExpansion;
    return true;
}
