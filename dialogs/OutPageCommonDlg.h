#pragma once
// The Common Settings page of the Output Settings dialog: the scale, the offset and the weed border
// of the working record. The weed border is off while registration marks are used.

#include "dialogs/OutPage.h"

class CRegMarkSettings;
class QCheckBox;
class QComboBox;
class QLabel;

class COutPageCommonDlg : public COutPage {
public:
    static constexpr int kDialogId = 2010;
    static constexpr int IDC_SCALE = 4621;
    static constexpr int IDC_OFFSET = 4623;
    static constexpr int IDC_OFFSET_X = 4624;
    static constexpr int IDC_OFFSET_Y = 4626;
    static constexpr int IDC_OFFSET_UNIT = 4627;
    static constexpr int IDC_WEED = 4628;
    static constexpr int IDC_WEED_WIDTH = 4629;
    static constexpr int IDC_WEED_UNIT = 4630;

    COutPageCommonDlg(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings,
                      const CRegMarkSettings& marks, int nUnit);

    void OnInitDialog();
    // Scale, offset, weed border; a reporting check stops at the first refusal.
    bool ValidateAll(bool bReport);
    bool ValidateScale(bool bReport);
    bool ValidateOffset(bool bReport);
    bool ValidateWeed(bool bReport);

private:
    void FillScaleList();
    void UpdateOffsetControls(bool bReload);
    void UpdateWeedControls(bool bReload);

    const CRegMarkSettings& m_marks;
    QComboBox* m_pScale;
    QCheckBox* m_pOffset;
    QLineEdit* m_pOffsetX;
    QLineEdit* m_pOffsetY;
    QLabel* m_pOffsetUnit;
    QCheckBox* m_pWeed;
    QLineEdit* m_pWeedWidth;
    QLabel* m_pWeedUnit;
};
