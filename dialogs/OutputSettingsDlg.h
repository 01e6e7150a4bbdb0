#pragma once
// Output Settings: which printer prints the document and which plotter destination cuts it, and on
// three pages the scale, offset, weed border, printer paper, rotation, feed and tiling. It edits
// copies of the document's records and ends with OK, Cancel, print (4605), plot (4606) or preview
// (4609); on every end but Cancel the chosen printer already is the application's.

#include "output/CutLineSettings.h"
#include "output/OutputSettings.h"
#include "output/PrinterLists.h"
#include "output/PrinterSelection.h"
#include "output/RegMarkSettings.h"
#include "platform/qt/InitDialog.h"

#include <memory>
#include <vector>

class CAppPrinter;
class CMediaFiles;
class COutPageCommonDlg;
class COutPageCuttingDlg;
class COutPagePrintDlg;
class CPageTabCtrl;
class CProfileStore;
class CPrompter;
class QComboBox;

class COutputSettingsDlg : public CInitDialog {
public:
    static constexpr int kDialogId = 2009;
    static constexpr int IDC_PRINTER_LABEL = 4600;
    static constexpr int IDC_PRINTER = 4601;
    static constexpr int IDC_PLOTTER_LABEL = 4602;
    static constexpr int IDC_PLOTTER = 4603;
    static constexpr int IDC_TAB = 4604;
    static constexpr int IDC_OUTPUT_TO_PRINTER = 4605;
    static constexpr int IDC_OUTPUT_TO_PLOTTER = 4606;
    static constexpr int IDC_HIDDEN = 4607;
    static constexpr int IDC_PROPERTIES = 4608;
    static constexpr int IDC_PREVIEW = 4609;

    COutputSettingsDlg(QWidget* pParent, CPrompter& prompter, CAppPrinter& printer);
    ~COutputSettingsDlg() override;

    // Set by the caller before the dialog runs.
    COutputSettings m_settings;
    CCutLineSettings m_cutLines;
    CRegMarkSettings m_regMarks; // only read
    int m_nTab = 0;              // the page shown first; after an end but Cancel the page shown last
    int m_nUnit = 0;             // 0 millimetres, 1 inches
    int m_nModel = -1;
    // The caller's printer-ready flag; a printer set-up that the dialog has to run leaves its result.
    bool m_bPrinterReady = false;
    CProfileStore* m_pProfile = nullptr; // for the cut-line dialog of the general models
    CMediaFiles* m_pMediaFiles = nullptr;

    COutPageCommonDlg& CommonPage() const { return *m_pCommon; }
    COutPagePrintDlg& PrintPage() const { return *m_pPrint; }
    COutPageCuttingDlg& CuttingPage() const { return *m_pCutting; }

    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    // True when the printer is installed; "FILE:" counts as installed.
    bool IsListed(const std::string& strPrinter) const;
    void EnablePrinterControls();
    void FillPlotterList();
    // The selected plotter destination into the record's printer names; false without one.
    bool TakeSelectedPlotter();
    void ShowMissingDriver();
    bool ValidateAndCollect();
    void CommitPrinter(bool bInstall);
    void EndWith(int nResult);
    void OnOutputToPrinter();
    void OnOutputToPlotter();
    void OnPrinterProperties();

    CPrompter& m_prompter;
    CAppPrinter& m_printer;
    PrinterSelection m_choice;
    std::vector<CPrintQueueInfo> m_queues;
    std::vector<CPrinterListEntry> m_plotters;
    QComboBox* m_pPrinters;
    QComboBox* m_pPlotters;
    CPageTabCtrl* m_pTab;
    std::unique_ptr<COutPageCommonDlg> m_pCommon;
    std::unique_ptr<COutPagePrintDlg> m_pPrint;
    std::unique_ptr<COutPageCuttingDlg> m_pCutting;
};
