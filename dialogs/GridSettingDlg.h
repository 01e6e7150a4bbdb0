#pragma once
// Grid Settings: whether the grid shows and snaps, lines or dots, and its spacing. The caller sets
// the working copy and the unit, runs the dialog and takes the copy back after OK.

#include "output/GridSetting.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CGridSettingDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2401;
    static constexpr int IDC_SHOW_GRID = 7400;
    static constexpr int IDC_SNAP_TO_GRID = 7401;
    static constexpr int IDC_TYPE_LABEL = 7402;
    static constexpr int IDC_TYPE = 7403;
    static constexpr int IDC_SPACING = 7405;
    static constexpr int IDC_UNIT = 7406;

    CGridSettingDlg(QWidget* pParent, CPrompter& prompter);

    CGridSetting m_grid;
    int m_nUnit = 0; // 0 millimetres, 1 inches

    // The spacing text's check: true with the spacing taken over. Only a reporting check prompts.
    bool ValidateSpacing(bool bReport);
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    // Lists the types when asked and enables the type controls with the grid.
    void FillGridTypeCombo(bool bRefill);
    void ShowSpacing();
    // The limits in the unit shown.
    double LowLimit() const;
    double HighLimit() const;

    CPrompter& m_prompter;
    QCheckBox* m_pShowGrid;
    QCheckBox* m_pSnapToGrid;
    QLabel* m_pTypeLabel;
    QComboBox* m_pType;
    QLineEdit* m_pSpacing;
    QLabel* m_pUnit;
};
