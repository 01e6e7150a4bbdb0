#pragma once
// Registration Ziru Settings: whether the document uses registration marks, and their number,
// pattern, size, line width, origin and distances. It edits a copy of the record; the caller sets
// the layout context and takes the copy back after OK.

#include "dialogs/RegMarkFields.h"
#include "output/RegMarkLayout.h"
#include "output/RegMarkSettings.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <vector>

class CLayoutPreviewCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CRegMarkDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2004;
    static constexpr int IDC_USE = 5001;
    static constexpr int IDC_MODE = 5003;
    static constexpr int IDC_PATTERN = 5005;
    static constexpr int IDC_SIZE = 5007;
    static constexpr int IDC_WIDTH = 5010;
    static constexpr int IDC_ORIGIN_X = 5013;
    static constexpr int IDC_ORIGIN_Y = 5015;
    static constexpr int IDC_DISTANCE12 = 5018;
    static constexpr int IDC_DISTANCE13 = 5021;
    static constexpr int IDC_FIT = 5023;
    static constexpr int IDC_DIRECTION = 5027;
    static constexpr int IDC_EXPANSION = 5028;
    static constexpr int IDC_PREVIEW = 5025;

    CRegMarkDlg(QWidget* pParent, CPrompter& prompter);

    CRegMarkSettings m_marks;
    RegMarkLayoutContext m_context; // paper, orientation, carrier sheet and unit of the document
    int m_nModel = -1;
    bool m_bPrintDirection = true; // the main frame's "InSide Message Print"

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    struct CFieldControl {
        RegMarkField m_field;
        QWidget* m_pControl;
        QLineEdit* m_pEdit;
    };

    void FillChoiceLists();
    void FillLengthList(QComboBox& list, const std::vector<double>& values, double dCurrent,
                        bool bInsertCurrent);
    void ShowLengths();
    void UpdateEnabling();
    CRegMarkFieldContext FieldContext() const;
    // A field's text checked into the record; with bReport a refusal is shown and focused.
    bool CheckField(const CFieldControl& field, bool bReport);
    void OnPatternChange(int nPattern);

    CPrompter& m_prompter;
    QCheckBox* m_pUse;
    QComboBox* m_pMode;
    QComboBox* m_pPattern;
    QComboBox* m_pSize;
    QComboBox* m_pWidth;
    QLineEdit* m_pOriginX;
    QLineEdit* m_pOriginY;
    QLineEdit* m_pDistance12;
    QLineEdit* m_pDistance13;
    QCheckBox* m_pExpansion;
    QCheckBox* m_pDirection;
    CLayoutPreviewCtrl* m_pPreview;
    std::vector<CFieldControl> m_fields;
};
