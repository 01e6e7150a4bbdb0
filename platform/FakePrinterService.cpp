/*
 * Keeps printers in memory and plays print jobs into page surfaces instead of sending them to a
 * device. Queries find a printer by name and hand back copies of its data, or nothing when the
 * name is unknown. CreateDC yields a printer context that writes back into the service: its calls
 * join the same log as merges, setting sheets and context creation, and its pages pile up in
 * m_pages. The failure settings and queued sheet answers decide how those calls turn out.
 */
#include "platform/FakePrinterService.h"

#include "platform/FitDevMode.h"

#include <algorithm>

// Holds the service by reference, so the service must outlive it, but the printer by value, so
// removing that printer later leaves a running job its metrics.
class CFakePrinterService::CDC : public CPrinterDC {
public:
    CDC(CFakePrinterService& service, const CFakePrinter& printer) : m_service(service), m_printer(printer) {}

    CPrintPageMetrics GetMetrics() const override { return m_printer.m_metrics; }

    bool StartDoc(const std::string& strTitle) override {
        m_service.m_calls.push_back("startdoc " + strTitle);
        return !m_service.m_bFailStartDoc;
    }
    // Drawing goes to the newest page. Asked for before the service has a page, it makes one, and
    // a StartPage after that still adds another.
    CDeviceContext& GetDC() override {
        if (m_service.m_pages.empty())
            StartSurface();
        return m_service.m_pages.back();
    }
    bool StartPage() override {
        m_service.m_calls.push_back("startpage");
        StartSurface();
        // The count goes up before the comparison: from 0, with m_nFailStartPage at 2, the first
        // call succeeds, the second fails and the third succeeds again. The failing call has
        // already been logged and has added its surface.
        return ++m_service.m_nStartPages != m_service.m_nFailStartPage;
    }
    bool EndPage() override {
        m_service.m_calls.push_back("endpage");
        return ++m_service.m_nEndPages != m_service.m_nFailEndPage;
    }
    bool EndDoc() override {
        m_service.m_calls.push_back("enddoc");
        return true;
    }
    void AbortDoc() override { m_service.m_calls.push_back("abortdoc"); }

private:
    // The surface measures the printable area, not the whole sheet, so (0, 0) is the first
    // printable pixel.
    void StartSurface() {
        const CPrintPageMetrics& m = m_printer.m_metrics;
        m_service.m_pages.emplace_back(CDeviceCaps{CDeviceCaps::Technology::printer, m.nDpiX, m.nDpiY,
                                                   m.nPrintableWidth, m.nPrintableHeight});
    }

    CFakePrinterService& m_service;
    CFakePrinter m_printer;
};

// The default device mode takes its device and driver names from the printer's info, overwriting
// what the caller put there. Names are not checked for duplicates: Find returns the first match,
// while RemovePrinter drops all of them.
void CFakePrinterService::AddPrinter(CFakePrinter printer) {
    printer.m_defaultDevMode.m_strDeviceName = printer.m_info.m_strName;
    printer.m_defaultDevMode.m_strDriver = printer.m_info.m_strMakeAndModel;
    m_printers.push_back(std::move(printer));
}

void CFakePrinterService::RemovePrinter(const std::string& strName) {
    std::erase_if(m_printers,
                  [&](const CFakePrinter& printer) { return printer.m_info.m_strName == strName; });
}

// The result points into m_printers, so it must not be kept across a change to the printers.
const CFakePrinter* CFakePrinterService::Find(const std::string& strName) const {
    const auto it = std::find_if(m_printers.begin(), m_printers.end(), [&](const CFakePrinter& printer) {
        return printer.m_info.m_strName == strName;
    });
    return it == m_printers.end() ? nullptr : &*it;
}

std::vector<CPrintQueueInfo> CFakePrinterService::EnumPrinters() {
    std::vector<CPrintQueueInfo> infos;
    for (const CFakePrinter& printer : m_printers)
        infos.push_back(printer.m_info);
    return infos;
}

std::optional<CPrintQueueInfo> CFakePrinterService::GetPrinter(const std::string& strName) {
    const CFakePrinter* pPrinter = Find(strName);
    return pPrinter ? std::optional(pPrinter->m_info) : std::nullopt;
}

std::optional<bool> CFakePrinterService::IsPrinterReady(const std::string& strName) {
    const CFakePrinter* pPrinter = Find(strName);
    return pPrinter ? std::optional(pPrinter->m_bReady) : std::nullopt;
}

std::optional<std::string> CFakePrinterService::GetDefaultPrinterName() {
    // A default name whose printer is not in the list counts as no default.
    return Find(m_strDefault) ? std::optional(m_strDefault) : std::nullopt;
}

std::optional<CDevMode> CFakePrinterService::GetDefaultDevMode(const std::string& strName) {
    const CFakePrinter* pPrinter = Find(strName);
    return pPrinter ? std::optional(pPrinter->m_defaultDevMode) : std::nullopt;
}

std::optional<CDevMode> CFakePrinterService::MergeDevMode(const std::string& strName,
                                                          const CDevMode& devMode) {
    // Logged before the lookup, so a merge for an unknown printer is recorded too.
    m_calls.push_back("merge " + strName);
    m_mergeInputs.push_back(devMode);
    const CFakePrinter* pPrinter = Find(strName);
    if (!pPrinter)
        return std::nullopt;
    return FitDevMode(devMode, pPrinter->m_defaultDevMode, pPrinter->m_papers);
}

CPrinterService::EditResult CFakePrinterService::EditDevMode(const std::string& strName, CDevMode& devMode) {
    m_calls.push_back("sheet " + strName);
    m_sheetInputs.push_back(devMode);
    // An unknown printer fails here without using up a queued answer.
    if (!Find(strName))
        return EditResult::failed;
    std::optional<CDevMode> answer;
    if (!m_sheetAnswers.empty()) {
        answer = std::move(m_sheetAnswers.front());
        m_sheetAnswers.pop_front();
    }
    // With no answer queued the sheet counts as cancelled, and devMode stays as the caller passed
    // it.
    if (!answer)
        return EditResult::cancelled;
    devMode = std::move(*answer);
    return EditResult::accepted;
}

std::optional<std::vector<PrinterPaper>> CFakePrinterService::GetPapers(const std::string& strName) {
    const CFakePrinter* pPrinter = Find(strName);
    return pPrinter ? std::optional(pPrinter->m_papers) : std::nullopt;
}

// Only the device name selects the printer, and the device mode is ignored: the metrics are the
// printer's own. A printer that is unknown or not reachable gives null, whereas m_bReady plays no
// part.
std::unique_ptr<CPrinterDC> CFakePrinterService::CreateDC(const CDevNames& names, const CDevMode*) {
    m_calls.push_back("createdc " + names.m_strDevice);
    const CFakePrinter* pPrinter = Find(names.m_strDevice);
    if (!pPrinter || !pPrinter->m_bReachable)
        return nullptr;
    return std::make_unique<CDC>(*this, *pPrinter);
}
