/*
 * Runs source selection and scanning against a scanner, a scan window and a prompter. Acquire
 * disables the main window, waits for events until an image is ready, checks its kind and lets
 * TransferImage pull the rows into a CScanRasterSink. A failed or cancelled transfer returns to
 * waiting with the scan window still up. m_pImage holds the image while it is being finished; only
 * a complete one moves on to m_pResultImage.
 */
#include "exchange/ScanCommand.h"

#include "exchange/ScanRasterSink.h"
#include "platform/scanner/ScanTransfer.h"

namespace {

// Both a message id and a code passed to Finish and ScanError next to the kScan codes, so it must
// differ from all of them.
constexpr int kNoMemory = 1654;
constexpr uint32_t kNoMemoryOrDisk = 1655;
constexpr uint32_t kDeviceError = 1656;
constexpr uint32_t kNotSupported = 1657;

bool IsAccepted(const CScanImageInfo& info) {
    // A height the source does not know yet cannot size the image.
    return info.m_nWidth >= 1 && info.m_nHeight >= 1 && IsHeldScanKind(info);
}

} // namespace

CScanCommand::CScanCommand(CScanner& scanner, std::unique_ptr<CScanUi> pUi, CPrompter& prompter)
    : m_scanner(scanner), m_pUi(std::move(pUi)), m_prompter(prompter) {}

CScanCommand::~CScanCommand() = default;

int CScanCommand::SelectSource() {
    m_scanner.Init();
    const int nResult = m_scanner.SelectSource(
        [this](const std::vector<CScanDevice>& devices, const std::string& strCurrent) {
            return m_pUi->ChooseSource(devices, strCurrent);
        });
    if (!nResult)
        m_prompter.MessageBoxId(kDeviceError, PromptButtons::ok, PromptIcon::exclamation);
    m_scanner.Shutdown();
    return nResult;
}

// Every return of Acquire passes through here, so the main window is enabled again on each of
// them. It also runs when the scanner did not start, before the scan window was shown.
int CScanCommand::End(int nResult) {
    m_pUi->HideScanWindow();
    m_scanner.Shutdown();
    m_scanner.CloseSource();
    m_scanner.CloseManager();
    m_pUi->EnableMainWindow(true);
    return nResult;
}

void CScanCommand::WaitForImage() {
    while (!m_scanner.IsTransferReady() && !m_scanner.IsClosed())
        m_pUi->PumpEvents(true, -1);
}

int CScanCommand::Acquire() {
    m_pUi->EnableMainWindow(false);
    m_scanner.Init();
    if (!m_scanner.Acquire()) {
        ScanError(kScanNotStarted);
        return End(0);
    }
    m_pUi->ShowScanWindow(m_scanner.GetOptions(),
                          [this](CScanner::Event nEvent, const CScanSettings& settings) {
                              m_scanner.ProcessEvent(nEvent, settings);
                          });
    // Leaves when the source closes, when an image is of an unsupported kind or after one whole
    // image; other outcomes wait for the next attempt.
    for (;;) {
        WaitForImage();
        if (m_scanner.IsClosed())
            return End(1);
        // A kind that cannot be taken is refused before the device starts, where it can say what
        // will come; its estimate of the size may still change.
        const std::optional<CScanImageInfo> estimate = m_scanner.EstimateImageInfo();
        if (estimate && !IsHeldScanKind(*estimate)) {
            ScanError(kScanUnsupported);
            return End(0);
        }
        // Readiness is asked again because it may have changed since the wait ended. GetImageInfo
        // comes before the record is read below.
        if (!m_scanner.IsTransferReady() || !m_scanner.GetImageInfo()) {
            // The device would not start: say so and let the user try again or close.
            ScanError(kScanFailed);
            continue;
        }
        if (!IsAccepted(m_scanner.GetImageInfoRecord())) {
            ScanError(kScanUnsupported);
            return End(0);
        }
        m_pUi->SetScanning(true);
        const int nResult = TransferImage();
        m_pUi->SetScanning(false);
        if (nResult)
            return End(nResult);
    }
}

int CScanCommand::TransferImage() {
    CScanRasterSink sink;
    const CScanTransfer::End nEnd = CScanTransfer(m_scanner, *m_pUi).Run(sink);
    m_pImage = std::move(sink.m_pImage);
    // A sink that failed to begin may still hold a half-made image. It is dropped without going
    // through Finish, which would call EndPutRows on it.
    if (!sink.HasBegun()) {
        // Without room for the image there are no rows to end.
        ScanError(kNoMemory);
        m_pImage.reset();
        return 0;
    }
    m_bRowsStarted = true;
    switch (nEnd) {
    case CScanTransfer::End::done:
        // Finish keeps m_pImage only for kScanDone, so it runs before the image is handed over.
        Finish(kScanDone);
        m_pResultImage = std::move(m_pImage);
        m_nResultResolution = m_scanner.GetImageInfoRecord().m_nXResolution;
        return 1;
    case CScanTransfer::End::failed:
        Finish(kScanFailed);
        return 0;
    case CScanTransfer::End::cancelled:
        Finish(kScanCancelled);
        return 0;
    case CScanTransfer::End::noRoom:
        break;
    }
    Finish(kNoMemory);
    return 0;
}

// The order matters: UsesTempFiles is asked while the image still exists, and its rows are ended
// before it is dropped. Cancelling shows no message.
void CScanCommand::Finish(int nCode) {
    if (nCode != kScanDone && nCode != kScanCancelled) {
        if (nCode == kNoMemory && m_pImage && m_pImage->UsesTempFiles())
            m_prompter.MessageBoxId(kNoMemoryOrDisk, PromptButtons::ok, PromptIcon::exclamation);
        else
            ScanError(nCode);
    }
    if (m_pImage)
        m_pImage->EndPutRows(nCode == kScanDone && m_bRowsStarted);
    if (nCode != kScanDone)
        m_pImage.reset(); // no half image stays behind
    m_bRowsStarted = false;
}

void CScanCommand::ScanError(int nCode) {
    // Codes other than these two, such as kScanNotStarted and kScanFailed, share the device
    // message.
    const uint32_t nId = nCode == kNoMemory          ? uint32_t(kNoMemory)
                         : nCode == kScanUnsupported ? kNotSupported
                                                     : kDeviceError;
    m_prompter.MessageBoxId(nId, PromptButtons::ok, PromptIcon::exclamation);
}
