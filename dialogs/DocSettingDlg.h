#pragma once
// Document Settings: the page of a design, chosen from the standard sizes of the plotter model and
// the sixteen user sizes, its orientation, and whether registration marks and the carrier sheet
// are used. The caller sets the members, runs the dialog (or, without a window, calls
// SelectCurrentPaper) and takes the members back after OK.

#include "output/PaperSize.h"
#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDocSettingDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2001;
    static constexpr int IDC_PAPER = 3401;
    static constexpr int IDC_VALID_AREA = 3402;
    static constexpr int IDC_ACROSS = 3403;
    static constexpr int IDC_DOWN = 3405;
    static constexpr int IDC_UNIT = 3406;
    static constexpr int IDC_PORTRAIT_ICON = 3408;
    static constexpr int IDC_LANDSCAPE_ICON = 3409;
    static constexpr int IDC_PORTRAIT = 3410;
    static constexpr int IDC_LANDSCAPE = 3411;
    static constexpr int IDC_CARRIER = 3412;
    static constexpr int IDC_REG_MARKS = 3413;
    static constexpr int IDC_MARGIN_EXPANSION = 3414;
    static constexpr int IDC_USER_SIZE = 3600;
    static constexpr int kUserSizeCount = 16;

    CDocSettingDlg(QWidget* pParent, CPrompter& prompter);

    // In: the document's paper; out: the chosen one.
    CPaperSize m_paper;
    int m_nOrientation = 0; // 0 portrait, 1 landscape
    int m_bRegMarks = 0;
    std::array<CPaperSize, kUserSizeCount> m_userSizes;
    int m_nUnit = 0; // 0 millimetres, 1 inches
    int m_nPlotterModel = -1;
    int m_bNewDocument = 0;
    // The id of the size a new document starts with; follows the list's choice.
    int m_nPaperId = -1;
    int m_bCarrierSheet = 0;
    int m_bMarginExpansion = 0;

    // The standard sizes offered for the model, in table order.
    const std::vector<CPaperSize>& ListedPapers() const { return m_listed; }

    // The choice of the dialog's list made without a window, for a new document.
    void SelectCurrentPaper();

    void BuildListedPapers();
    // Fills the list and selects the current paper in it; not initial, the selection is kept.
    void FillPaperList(bool bInitial);
    void ShowPaperSize();
    void UpdateCarrierSheet();
    void UpdateMarginExpansion();
    void OnPaperChange();
    void OnOrientation(int nId);
    void OnCarrierSheet();
    void OnSpecifyUserSize();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    // The sizes in list order: the listed ones, the user sizes, and the document's own size when
    // it matched none of them.
    int EntryCount() const;
    CPaperSize EntryAt(int nIndex) const;
    // The index of the entry the rule picks: by id for a new document, by name otherwise; the
    // last that matches wins. -1 when none does.
    int MatchingEntry() const;
    // The first entry of the current paper's size; -1 when none has it.
    int EntryOfSameSize() const;
    int CarrierRow() const;
    bool IsCarrierForced() const;
    void SelectEntry(int nIndex);

    CPrompter& m_prompter;
    std::vector<CPaperSize> m_listed;
    // The document's size that no entry has, listed after the user sizes so that it is kept.
    bool m_bOwnSizeListed = false;
    CPaperSize m_ownSize;
    int m_nOrientationRadio = -1;
    QComboBox* m_pPaper;
    QLabel* m_pValidArea;
    QLineEdit* m_pAcross;
    QLineEdit* m_pDown;
    QLabel* m_pUnit;
    QPushButton* m_pUserSize;
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
    QCheckBox* m_pRegMarks;
    QCheckBox* m_pCarrier;
    QCheckBox* m_pMarginExpansion;
};
