#pragma once
// The status of a running print job: the document, the printer and its port, the page being
// printed, and Cancel, which stops the job after the page. The main window takes no input meanwhile.

#include "platform/PrintingStatus.h"

#include <QDialog>

class QLabel;

class CPrintingDlg : public QDialog, public CPrintingStatus {
public:
    static constexpr int kDialogId = 30722;
    static constexpr int IDC_TITLE = 201;
    static constexpr int IDC_PRINTER = 202;
    static constexpr int IDC_PORT = 203;
    static constexpr int IDC_PAGE = 204;

    // pMainWindow is disabled while the job runs.
    CPrintingDlg(QWidget* pParent, QWidget* pMainWindow);

    void EnableMainWindow(bool bEnable) override;
    void Open(const std::string& strTitle, const std::string& strPrinter,
              const std::string& strPortLine) override;
    void SetPageText(const std::string& strText) override;
    void Close() override;

    // Cancel sets the process's abort flag; the job ends after the page.
    void reject() override;

private:
    QWidget* m_pMainWindow;
    QLabel* m_pTitle;
    QLabel* m_pPrinter;
    QLabel* m_pPort;
    QLabel* m_pPage;
};
