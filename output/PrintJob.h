#pragma once
// One print job on the application's printer: the status dialog and the disabled main window while
// it runs, the page loop with its cancel check, and the end that sends the document or drops it.

#include "platform/PrinterDC.h"

#include <memory>
#include <string>

class CAppPrinter;
class CPrintPageSource;
class CPrintingStatus;
class CPrompter;

class CPrintJob {
public:
    // A title is kept to this many characters.
    static constexpr size_t kTitleChars = 31;

    CPrintJob(CAppPrinter& printer, CPrompter& prompter) : m_printer(printer), m_prompter(prompter) {}
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;
    // A job still running is dropped.
    ~CPrintJob();

    // Pages count from 1, both inclusive.
    void SetNames(const std::string& strTitle, const std::string& strPrinterName,
                  const std::string& strPortName, int nFirstPage, int nLastPage);
    // Shows the status and starts the document on a device context of the application's printer;
    // on failure tells the user (message 61702) and leaves nothing running.
    bool StartDoc(CPrintingStatus& window);
    // Prints the pages once; false when a page failed, the user cancelled after a page or no job runs.
    bool PrintPages(CPrintPageSource& pages);
    // Sends the document when bSuccess, else drops it; false when it did not reach the printer or no
    // job runs.
    bool EndDoc(bool bSuccess);
    void ShowPageNumber(int nPage);

private:
    // Gives the main window back and closes the status.
    void CloseWindow();

    CAppPrinter& m_printer;
    CPrompter& m_prompter;
    CPrintingStatus* m_pWindow = nullptr; // while the job runs
    std::unique_ptr<CPrinterDC> m_dc;     // while the job runs
    int m_nFirstPage = 1;
    int m_nLastPage = 1;
    std::string m_strTitle;
    std::string m_strPrinterName;
    std::string m_strPortName;
};
