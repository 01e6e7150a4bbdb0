#pragma once
// Cutline Settings of the small cutters: the dashed line's segment and spacing, and per colour row
// whether it is cut and whether solid or dashed. It edits a copy of the settings, which the opener
// takes back after OK.

#include "dialogs/CutLineList.h"
#include "output/CutLineSettings.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

class QLineEdit;

class CDashLineDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2201;
    static constexpr int IDC_SEGMENT = 5622;
    static constexpr int IDC_SEGMENT_UNIT = 5623;
    static constexpr int IDC_SPACING = 5625;
    static constexpr int IDC_SPACING_UNIT = 5626;
    static constexpr int IDC_LIST = 5628;
    static constexpr int IDC_SPIN = 5629;

    CDashLineDlg(QWidget* pParent, CPrompter& prompter);

    CCutLineSettings m_settings;
    int m_nUnit = 0; // 0 millimetres, 1 inches

    CCutLineList& Rows() { return m_rows; }
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    // The edit's length into the value; only a reporting check prompts.
    bool CheckLength(QLineEdit& field, double& dValue, bool bReport);

    CPrompter& m_prompter;
    QLineEdit* m_pSegment;
    QLineEdit* m_pSpacing;
    CCutLineList m_rows;
};
