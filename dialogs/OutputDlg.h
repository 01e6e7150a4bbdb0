#pragma once
// The last question before a job goes to the plotter: which printer and port receive it, how many
// copies, and which pages (tiles). The caller takes copies and pages after OK.

#include "platform/Prompter.h"
#include "platform/qt/InitDialog.h"

#include <cstdint>
#include <string>

class QLineEdit;
class QRadioButton;

class COutputDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2013;
    static constexpr int IDC_KIND = 4800;
    static constexpr int IDC_PRINTER = 4802;
    static constexpr int IDC_PORT = 4804;
    static constexpr int IDC_COPIES = 4806;
    static constexpr int IDC_CONTROLLER = 4807;
    static constexpr int IDC_ALL = 4809;
    static constexpr int IDC_FROM = 4810;
    static constexpr int IDC_FIRST = 4811;
    static constexpr int IDC_TO_LABEL = 4812;
    static constexpr int IDC_LAST = 4813;

    COutputDlg(QWidget* pParent, CPrompter& prompter);

    uint32_t m_nCaptionId = 732;
    uint32_t m_nKindId = 742;
    std::string m_strPrinter;
    std::string m_strPort;
    int m_nCopies = 1;
    int m_nModel = 0;
    int m_nRangeMode = 0; // 0 all pages, 1 from-to
    int m_nPageCount = 1;
    int m_nPageFrom = 1;
    int m_nPageTo = 1;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void SetRangeMode(int nMode);
    void UpdatePageRange();
    bool ValidatePageRange();

    CPrompter& m_prompter;
    QLineEdit* m_pCopies;
    QRadioButton* m_pAll;
    QRadioButton* m_pFrom;
    QLineEdit* m_pFirst;
    QLineEdit* m_pLast;
};
