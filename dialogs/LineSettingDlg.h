#pragma once
// Line Settings: the line style, width and colour of drawing objects. The caller sets the values,
// runs the dialog and reads them back after OK.

#include "dialogs/ColorChooser.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <cstdint>
#include <vector>

class CColorButton;
class CLineStyleCombo;
class QComboBox;
class QLabel;
class QPushButton;

class CLineSettingDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2005;
    static constexpr int IDC_STYLE = 4001;
    static constexpr int IDC_WIDTH = 4003;
    static constexpr int IDC_UNIT = 4004;
    static constexpr int IDC_SWATCH = 4006;
    static constexpr int IDC_RED = 4008;
    static constexpr int IDC_GREEN = 4010;
    static constexpr int IDC_BLUE = 4012;
    static constexpr int IDC_MODIFY = 4013;

    CLineSettingDlg(QWidget* pParent, CPrompter& prompter);

    int m_nStyle = 0;
    int m_nWidth = 1; // tenths of a millimetre
    uint32_t m_crColor = 0;
    CCustomColors m_customColors = kWhiteCustomColors;
    int m_nUnit = 0; // 0 millimetres, 1 inches

    // The width text's check: true with the width taken over. Only a reporting check prompts.
    bool CheckWidth(bool bReport);
    void accept() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FillWidthCombo();
    void UpdateEnabledStates();
    void ShowColor();
    void OnModifyColor();

    CPrompter& m_prompter;
    CLineStyleCombo* m_pStyle;
    QLabel* m_pWidthLabel;
    QComboBox* m_pWidth;
    QLabel* m_pUnit;
    CColorButton* m_pSwatch;
    QPushButton* m_pModify;
    std::vector<QWidget*> m_colorControls;
};
