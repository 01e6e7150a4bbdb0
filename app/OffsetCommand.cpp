/*
 * Runs the Offset dialog and turns its fields into a COffsetChoice after OK; any other outcome
 * gives an empty optional.
 */
#include "app/OffsetCommand.h"

#include "dialogs/OffsetDlg.h"

std::optional<COffsetChoice> RunOffsetDialog(QWidget* pParent, CPrompter& prompter, CProfileStore& profile,
                                             int nSettingUnit) {
    COffsetDlg dialog(pParent, prompter, profile);
    dialog.m_nUnit = nSettingUnit;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    COffsetChoice choice;
    // -1 is the dialog's inside direction; every other value, 0 as well as 1, becomes outside.
    choice.m_nDirection = dialog.m_nDirection == -1 ? COffsetChoice::dirInside : COffsetChoice::dirOutside;
    choice.m_dValue = dialog.m_dValue;
    choice.m_nJoin = dialog.m_nJoin;
    choice.m_dMiterLimit = dialog.m_dMiterLimit;
    return choice;
}
