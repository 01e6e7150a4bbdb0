#pragma once
// The Print Settings page of the Output Settings dialog: the printer paper and orientation of the
// working record, printed cut lines and the half turn. It also owns the printer side of the
// dialog: the list of printers that print (the dialog's combo box), the choice's settings block
// and the printer's papers. Its block edits change only the choice until the dialog commits it.

#include "dialogs/OutPage.h"
#include "output/PrintPageBlocks.h"
#include "output/PrinterLists.h"

#include <vector>

class CAppPrinter;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class COutPagePrintDlg : public COutPage {
public:
    static constexpr int kDialogId = 2011;
    static constexpr int IDC_MEDIA_LABEL = 4640;
    static constexpr int IDC_MEDIA = 4641;
    static constexpr int IDC_PORTRAIT = 4644;
    static constexpr int IDC_LANDSCAPE = 4646;
    static constexpr int IDC_PRINT_CUT_LINES = 4647;
    static constexpr int IDC_MIRROR = 4648;
    static constexpr int IDC_ROTATE_180 = 4649;

    COutPagePrintDlg(CPageTabCtrl& tab, CPrompter& prompter, COutputSettings& settings, CAppPrinter& printer,
                     PrinterSelection& choice);

    void OnInitDialog();
    // The printers that print into the combo box, sorted, the choice's printer selected; true when
    // the list holds one.
    bool FillPrinterList(QComboBox& combo, const std::vector<CPrintQueueInfo>& queues);
    // The printer of the combo box's item becomes the choice, with the record's paper and
    // orientation; one that cannot be read is refused (1649) and the combo box goes back.
    void SelectPrinter(QComboBox& combo);
    // The printer's settings sheet on the choice's block (1652 without a printer).
    void RunPrinterProperties();

private:
    void FillMediaSizeList(bool bReload);
    void OnMediaSizeChanged(int nIndex);
    void UpdateOrientationButtons();
    void SetOrientation(int32_t nOrientation);
    void SelectCurrentPrinter(QComboBox& combo);

    CAppPrinter& m_printer;
    PrinterSelection& m_choice;
    CPrintPageBlocks m_blocks;
    std::vector<CPrinterListEntry> m_printers;
    int m_nCurPrinter = -1;
    int m_nCurPaper = -1;
    bool m_bRotate180 = false;
    QLabel* m_pMediaLabel;
    QComboBox* m_pMedia;
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
    QCheckBox* m_pPrintCutLines;
    QCheckBox* m_pRotate180;
};
