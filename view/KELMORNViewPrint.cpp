// Printing the design: the printer follows the document, the Output dialog asks for copies and
// pages, marks that the printer cannot reach are questioned, and the job prints the pages once per
// copy that the printer does not make itself. The preview shows the same pages first.
#include "common/StringTable.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/PrintingDlg.h"
#include "document/DocPrintPages.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "output/AppPrinter.h"
#include "output/OutputLayout.h"
#include "output/PrintJob.h"
#include "platform/PrinterService.h"
#include "platform/PromptStyle.h"
#include "platform/Prompter.h"
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/OutputCommands.h"
#include "view/ViewHost.h"

#include <algorithm>

namespace {

// Prints the pages from the dialog's answers, sharing the copies between the printer and repeated
// passes over the pages. RunPrint reads the printer's own count, switches the layout over for the
// job, sets the count that the passes need, prints, and switches the layout back.
// UpdatePrinterCopies makes the count changes. The commands prepare the cut paths before a preview
// or a job, and their update handlers check for a host, which RunPrint uses without a test.
constexpr uint32_t kPrintCaptionId = 745;
constexpr uint32_t kPrinterKindId = 744;
constexpr uint32_t kMarksOutOfPrintAreaId = 1679;

int PrinterCopies(const CAppPrinter& printer) {
    const std::optional<CDevMode>& devMode = printer.GetDevMode();
    // A count is believed only when its field bit is set. No device mode or an unmarked count
    // reads as 1, and so does a marked count of 0.
    return devMode && devMode->IsMarked(CDevMode::kCopies) ? std::max(1, devMode->m_nCopies) : 1;
}

} // namespace

bool CKELMORNView::UpdatePrinterCopies(int nCopies) {
    CAppPrinter& printer = m_pHost->Printer();
    if (!printer.GetDevMode() || !printer.GetDevNames())
        return false;
    CDevMode devMode = *printer.GetDevMode();
    devMode.m_nCopies = nCopies;
    // The bit has to go with the value, because PrinterCopies ignores an unmarked count.
    devMode.m_dwFields |= CDevMode::kCopies;
    std::optional<CDevMode> merged = printer.GetService().MergeDevMode(devMode.m_strDeviceName, devMode);
    // A failed merge returns before Install, so the printer keeps the mode it had.
    if (!merged)
        return false;
    printer.Install(std::move(merged), printer.GetDevNames());
    return true;
}

bool CKELMORNView::RunPrint() {
    CAppPrinter& printer = m_pHost->Printer();
    CPrompter& prompter = m_doc.GetHost().GetPrompter();
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    m_doc.ApplyPrinterSettings();
    std::string strDevice;
    std::string strPort;
    printer.GetPrinterNames(nullptr, &strDevice, &strPort);
    const int nPrinterCopies = PrinterCopies(printer);

    COutputDlg dialog(window(), prompter);
    dialog.m_nCaptionId = kPrintCaptionId;
    dialog.m_nKindId = kPrinterKindId;
    dialog.m_strPrinter = strDevice;
    dialog.m_strPort = strPort;
    dialog.m_nCopies = nPrinterCopies;
    dialog.m_nPageCount = std::max(1, static_cast<int>(output.m_printPages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Any answer but yes gives up here, before the settings, the layout or the copy count are
    // touched.
    if (m_doc.m_jobSettings.m_regMarks.m_bUseRegMarks && !m_doc.RegMarksFitPrintArea() &&
        prompter.MessageBoxId(kMarksOutOfPrintAreaId, PromptButtons::yesNoDefaultNo, PromptIcon::question) !=
            IDYES)
        return false;
    const int nCopies = dialog.m_nCopies;
    output.m_nPrintCopies = nCopies;
    output.m_nPrintPageFrom = dialog.m_nPageFrom;
    output.m_nPrintPageTo = dialog.m_nPageTo;

    ComputeLayout(output, true);
    // Several pages print as whole sets, one per copy; a single page leaves the copies to the printer.
    const bool bSets = output.m_printPages.size() > 1;
    // Three pages in two copies take two passes with the printer set to 1; left at 2 it would
    // double each pass. One page in two copies takes one pass with the printer set to 2.
    int nPasses = 1;
    bool bReady = true;
    if (bSets) {
        nPasses = nCopies;
        if (nPrinterCopies != 1 || nCopies != 1)
            bReady = UpdatePrinterCopies(1);
    } else if (nPrinterCopies != nCopies) {
        bReady = UpdatePrinterCopies(nCopies);
    }
    bool bPrinted = false;
    if (bReady) {
        CPrintJob job(printer, prompter);
        job.SetNames(m_doc.GetTitle(), strDevice, strPort, dialog.m_nPageFrom, dialog.m_nPageTo);
        CPrintingDlg status(window(), m_pHost->MainWindow());
        if (job.StartDoc(status)) {
            CDocPrintPages pages(m_doc, m_pHost->GetInsideMessagePrint());
            bool bAllPages = true;
            for (int nPass = 0; nPass < nPasses && bAllPages; ++nPass)
                bAllPages = job.PrintPages(pages);
            // EndDoc stands first in the expression, so a started job is ended even after a failed
            // pass, and it is told whether the pages succeeded.
            bPrinted = job.EndDoc(bAllPages) && bAllPages;
        }
    }
    // The printer keeps the chosen copies however the job ended.
    if (bSets && nCopies != 1)
        UpdatePrinterCopies(nCopies);
    // Every path that switched the layout comes through here; the early returns above all happen
    // before the switch.
    ComputeLayout(output, false);
    return bPrinted;
}

void CKELMORNView::CreatePrintCommands() {
    OnCommand(ID_OUTPUT_PREVIEW, [this] {
        AbandonPendingCreation();
        EndMouseOperation();
        m_doc.PrepareCutPaths();
        m_pHost->ShowOutputPreview(*this);
    });
    OnUpdateCommand(ID_OUTPUT_PREVIEW, [this](CCmdUI& cmdUI) {
        // The preview accepts either a device mode or a printer name in the job settings, while
        // the print commands insist on a device mode.
        cmdUI.Enable(!m_doc.m_bBusy && m_pHost && m_pHost->IsPrinterReady() &&
                     (m_pHost->Printer().GetDevMode().has_value() ||
                      !m_doc.m_jobSettings.m_output.m_strPrinter.empty()));
    });
    for (const uint32_t nID : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT}) {
        OnCommand(nID, [this] {
            AbandonPendingCreation();
            EndMouseOperation();
            m_doc.PrepareCutPaths();
            RunPrint();
            InvalidatePage();
        });
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) {
            cmdUI.Enable(!m_doc.m_bBusy && m_pHost && m_pHost->IsPrinterReady() &&
                         m_pHost->Printer().GetDevMode().has_value());
        });
    }
}
