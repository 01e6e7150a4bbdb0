#pragma once
// Preferences: the cutting plotter model and the unit of the dialogs. The caller sets the model,
// step size index, unit and the plot header and footer, runs the dialog and reads them back after
// OK. The small cutters listed here take no step size and no additional commands, so those
// controls stay hidden.

#include "platform/qt/InitDialog.h"

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

class COptGenericDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2003;
    static constexpr int IDC_MODEL_LABEL = 3800;
    static constexpr int IDC_MODEL = 3801;
    static constexpr int IDC_STEP_LABEL = 3802;
    static constexpr int IDC_STEP = 3803;
    static constexpr int IDC_UNIT = 3805;
    static constexpr int IDC_COMMANDS = 3806;
    static constexpr int IDC_HEADER = 3807;
    static constexpr int IDC_FOOTER = 3808;
    static constexpr int IDC_HEADER_LABEL = 3809;
    static constexpr int IDC_FOOTER_LABEL = 3810;
    static constexpr int kMaxCommandChars = 255;
    // The step size index of the listed models.
    static constexpr int kSmallCutterStep = 1;

    explicit COptGenericDlg(QWidget* pParent);

    int m_nPlotterModel = -1;
    int m_nStepSizeIndex = 0;
    int m_nSettingUnit = 0; // 0 millimetres, 1 inches
    std::string m_strHeader;
    std::string m_strFooter;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void FillModelList();

    QLabel* m_pModelLabel;
    QComboBox* m_pModel;
    QComboBox* m_pUnit;
    QLineEdit* m_pHeader;
    QLineEdit* m_pFooter;
};
