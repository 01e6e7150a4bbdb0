/*
 * Runs one print job from the opening of its status window to delivery or abort. SetNames comes
 * first, then StartDoc, PrintPages and EndDoc. A held m_dc means that a job is running: StartDoc
 * keeps it only on success, PrintPages refuses to work without it, and EndDoc releases it along
 * with the window.
 */
#include "output/PrintJob.h"

#include "common/StringTable.h"
#include "common/TextCut.h"
#include "common/UserAbort.h"
#include "output/AppPrinter.h"
#include "output/PrintPageSource.h"
#include "platform/PrintingStatus.h"
#include "platform/ProgressSink.h"
#include "platform/Prompter.h"

namespace {

constexpr uint32_t kIdsOnPort = 61504;         // "on %1"
constexpr uint32_t kIdsPageNumber = 61507;     // "Page %u"
constexpr uint32_t kIdsCannotStartJob = 61702; // "Could not start print job."

// The text of the id with its placeholder replaced.
std::string Formatted(uint32_t nId, std::string_view placeholder, const std::string& strValue) {
    std::string strText = LoadString(nId);
    // Just the first occurrence is replaced; a text without the placeholder is returned unchanged.
    if (const size_t nAt = strText.find(placeholder); nAt != std::string::npos)
        strText.replace(nAt, placeholder.size(), strValue);
    return strText;
}

} // namespace

CPrintJob::~CPrintJob() {
    // A job left open is aborted, which also enables the main window again.
    if (m_dc)
        EndDoc(false);
}

void CPrintJob::SetNames(const std::string& strTitle, const std::string& strPrinterName,
                         const std::string& strPortName, int nFirstPage, int nLastPage) {
    m_strTitle = CutToCharacters(strTitle, kTitleChars);
    m_strPrinterName = strPrinterName;
    m_strPortName = strPortName;
    m_nFirstPage = nFirstPage;
    m_nLastPage = nLastPage;
}

bool CPrintJob::StartDoc(CPrintingStatus& window) {
    m_pWindow = &window;
    window.EnableMainWindow(false);
    // Cleared before the window opens, so that a cancel from an earlier job cannot stop this one.
    g_bUserAbort = 0;
    window.Open(m_strTitle, m_strPrinterName, Formatted(kIdsOnPort, "%1", m_strPortName));
    m_dc = m_printer.CreatePrinterDC();
    if (!m_dc || !m_dc->StartDoc(m_strTitle)) {
        m_dc.reset();
        // The window closes before the message appears, so the main window is enabled again by
        // then.
        CloseWindow();
        m_prompter.MessageBoxId(kIdsCannotStartJob, PromptButtons::ok, PromptIcon::exclamation);
        return false;
    }
    return true;
}

bool CPrintJob::PrintPages(CPrintPageSource& pages) {
    if (!m_dc)
        return false;
    // Pages count from 1 here and from 0 in DrawPage. An empty range prints nothing and succeeds.
    // A false return leaves the job open, so the caller still has to end it with EndDoc(false).
    for (int nPage = m_nFirstPage; nPage <= m_nLastPage; ++nPage) {
        ShowPageNumber(nPage);
        if (!m_dc->StartPage())
            return false;
        pages.DrawPage(m_dc->GetDC(), nPage - 1);
        if (!m_dc->EndPage())
            return false;
        // The status dialog's Cancel can only come through while the interface is pumped.
        CurrentProgressSink().Pump();
        // Checked after the last page too, so a late cancel still returns false.
        if (g_bUserAbort)
            return false;
    }
    return true;
}

bool CPrintJob::EndDoc(bool bSuccess) {
    // Makes a second call harmless: CloseWindow needs the window pointer that the first call
    // cleared.
    if (!m_dc)
        return false; // no job is running
    bool bDelivered = false;
    if (bSuccess)
        bDelivered = m_dc->EndDoc();
    else
        m_dc->AbortDoc();
    m_dc.reset();
    CloseWindow();
    return bDelivered;
}

void CPrintJob::ShowPageNumber(int nPage) {
    if (m_pWindow)
        m_pWindow->SetPageText(Formatted(kIdsPageNumber, "%u", std::to_string(nPage)));
}

void CPrintJob::CloseWindow() {
    m_pWindow->EnableMainWindow(true);
    m_pWindow->Close();
    m_pWindow = nullptr;
}
