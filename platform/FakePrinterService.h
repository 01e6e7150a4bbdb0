#pragma once
// A printer service for tests: the printers a test sets up, scripted answers of the settings sheet,
// device contexts that record what they print, and a log of the calls.

#include "platform/PrinterService.h"
#include "platform/RecordingDC.h"

#include <deque>
#include <vector>

struct CFakePrinter {
    CPrintQueueInfo m_info;
    bool m_bReady = true;
    CDevMode m_defaultDevMode;
    std::vector<PrinterPaper> m_papers;
    CPrintPageMetrics m_metrics;
    bool m_bReachable = true; // false: no device context can be made for it
};

class CFakePrinterService : public CPrinterService {
public:
    // The printer's default block takes its name and make and model.
    void AddPrinter(CFakePrinter printer);
    void SetDefaultPrinter(const std::string& strName) { m_strDefault = strName; }
    // The printer goes away, as one that is uninstalled while a dialog lists it.
    void RemovePrinter(const std::string& strName);

    // The answers of the next settings sheets: a block is the accepted result, nothing a Cancel.
    // Once they are used up a sheet is cancelled.
    void QueueSheetAnswer(std::optional<CDevMode> answer) { m_sheetAnswers.push_back(std::move(answer)); }

    // The print calls that fail: StartDoc, the nth StartPage and the nth EndPage (1 the first).
    void FailStartDoc() { m_bFailStartDoc = true; }
    void FailStartPage(int nPage) { m_nFailStartPage = nPage; }
    void FailEndPage(int nPage) { m_nFailEndPage = nPage; }

    // "merge <name>", "sheet <name>", "createdc <name>", "startdoc <title>", "startpage",
    // "endpage", "enddoc", "abortdoc", in order.
    const std::vector<std::string>& Calls() const { return m_calls; }
    // The blocks given to MergeDevMode and EditDevMode, in order.
    const std::vector<CDevMode>& MergeInputs() const { return m_mergeInputs; }
    const std::vector<CDevMode>& SheetInputs() const { return m_sheetInputs; }
    // The pages the device contexts drew, each on a surface of its own.
    const std::deque<CRecordingDC>& Pages() const { return m_pages; }

    std::vector<CPrintQueueInfo> EnumPrinters() override;
    std::optional<CPrintQueueInfo> GetPrinter(const std::string& strName) override;
    std::optional<bool> IsPrinterReady(const std::string& strName) override;
    std::optional<std::string> GetDefaultPrinterName() override;
    std::optional<CDevMode> GetDefaultDevMode(const std::string& strName) override;
    std::optional<CDevMode> MergeDevMode(const std::string& strName, const CDevMode& devMode) override;
    EditResult EditDevMode(const std::string& strName, CDevMode& devMode) override;
    std::optional<std::vector<PrinterPaper>> GetPapers(const std::string& strName) override;
    std::unique_ptr<CPrinterDC> CreateDC(const CDevNames& names, const CDevMode* pDevMode) override;

private:
    class CDC;

    const CFakePrinter* Find(const std::string& strName) const;

    std::vector<CFakePrinter> m_printers;
    std::string m_strDefault;
    std::deque<std::optional<CDevMode>> m_sheetAnswers;
    bool m_bFailStartDoc = false;
    int m_nFailStartPage = 0;
    int m_nFailEndPage = 0;
    int m_nStartPages = 0;
    int m_nEndPages = 0;
    std::vector<std::string> m_calls;
    std::vector<CDevMode> m_mergeInputs;
    std::vector<CDevMode> m_sheetInputs;
    std::deque<CRecordingDC> m_pages; // a deque keeps the surfaces in place as pages are added
};
