/*
 * Runs the two scanner commands, choosing a source and acquiring one image, on a scanner, window
 * and prompter owned by the caller. Both commands open the manager first and close everything
 * before they return. Acquire then opens the source, shows the scan window and pumps events until
 * a transfer is ready or the scanner is closed. The rows go through a CScanDibSink, whose bitmap
 * becomes the result.
 */
#include "tracer/window/TwainSource.h"

#include "platform/scanner/SaneLibrary.h"
#include "platform/scanner/ScanTransfer.h"
#include "tracer/window/ScanDibSink.h"

#include <algorithm>

namespace mark {

namespace {

constexpr int32_t kOfferedDepths[] = {1, 8};

} // namespace

// Runs after commands that have already closed the scanner, so the calls in Close have to bear
// being repeated.
CTwainSource::~CTwainSource() {
    Close();
}

bool CTwainSource::IsAvailable() {
    return LoadSaneLibrary() != nullptr;
}

CScanIdentity CTwainSource::Identity() {
    CScanIdentity identity;
    identity.m_nMajorNum = 1;
    identity.m_nMinorNum = 0;
    identity.m_nLanguage = 13; // USA
    identity.m_nCountry = 1;   // USA
    identity.m_strInfo = "CPloqLibrary Ver 1.00";
    identity.m_nProtocolMajor = 1;
    identity.m_nProtocolMinor = 6;
    identity.m_nSupportedGroups = 3; // control and image
    identity.m_strManufacturer = "MIROL SYSTEMS INC.";
    identity.m_strProductFamily = "Pelvanta";
    identity.m_strProductName = "Ziru";
    return identity;
}

CScanOptionSet CTwainSource::OfferedOptions(CScanOptionSet options) {
    // An empty depth list is passed through with its current depth untouched, unlike a list that
    // the filter below empties, which sets the depth to 0.
    if (options.m_depths.empty())
        return options;
    std::erase_if(options.m_depths, [](int32_t nDepth) {
        return std::find(std::begin(kOfferedDepths), std::end(kOfferedDepths), nDepth) ==
               std::end(kOfferedDepths);
    });
    // The current depth must be one still offered: with depths 8 and 16 and 16 selected, the list
    // shrinks to 8 and the selection follows.
    if (std::find(options.m_depths.begin(), options.m_depths.end(), options.m_nDepth) ==
        options.m_depths.end())
        options.m_nDepth = options.m_depths.empty() ? 0 : options.m_depths.front();
    return options;
}

void CTwainSource::Close() {
    m_ui.HideScanWindow();
    m_scanner.Shutdown();
    m_scanner.CloseSource();
    m_scanner.CloseManager();
}

void CTwainSource::Message(const char* pszText) {
    m_prompter.MessageBox(pszText, PromptButtons::ok, PromptIcon::none);
}

bool CTwainSource::OpenManagerAndSelect() {
    m_scanner.Init(Identity());
    if (!m_scanner.OpenManager())
        return false;
    const int nResult = m_scanner.SelectSource(
        [this](const std::vector<CScanDevice>& devices, const std::string& strCurrent) {
            return m_ui.ChooseSource(devices, strCurrent);
        });
    // A zero result only brings the message; the method still returns true, since false is kept
    // for a manager that doesn't open.
    if (!nResult)
        Message("TWAIN Zugriffsfehler");
    Close();
    return true;
}

bool CTwainSource::Acquire(std::vector<uint8_t>& image) {
    image.clear();
    m_scanner.Init(Identity());
    if (!m_scanner.OpenManager()) {
        Message("Fehler beim Öffnen des TWAIN Managers");
        return false;
    }
    if (!m_scanner.OpenSource()) {
        // No source is open yet, so only the manager is closed.
        m_scanner.CloseManager();
        Message("Fehler beim Öffnen der TWAIN Quelle");
        return false;
    }
    if (!m_scanner.Acquire()) {
        Close();
        Message("TWAIN Quellzugriffsfehler");
        return false;
    }
    // The callback hands the window's events to the scanner, whose state the wait loop below
    // tests. It captures this, so the object must outlive the window's use of it; Close hides the
    // window.
    m_ui.ShowScanWindow(OfferedOptions(m_scanner.GetOptions()),
                        [this](CScanner::Event nEvent, const CScanSettings& settings) {
                            m_scanner.ProcessEvent(nEvent, settings);
                        });
    while (!m_scanner.IsTransferReady() && !m_scanner.IsClosed())
        m_ui.PumpEvents(true, -1);
    const char* pszFailure = nullptr;
    if (!m_scanner.IsClosed()) {
        // The image record is read only after GetImageInfo succeeds. An image the sink can't take
        // is aborted before any row is transferred.
        if (!m_scanner.GetImageInfo() || !CScanDibSink::Takes(m_scanner.GetImageInfoRecord())) {
            m_scanner.AbortTransfer();
            pszFailure = "TWAIN Quellzugriffsfehler";
        } else {
            CScanDibSink sink;
            m_ui.SetScanning(true);
            // An end other than the three tested below leaves both the image and the failure text
            // empty, so Acquire returns false without a message.
            const CScanTransfer::End nEnd = CScanTransfer(m_scanner, m_ui).Run(sink);
            m_ui.SetScanning(false);
            if (nEnd == CScanTransfer::End::done)
                image = sink.TakeBitmap();
            else if (nEnd == CScanTransfer::End::noRoom)
                pszFailure = "Zu wenig Speicher";
            else if (nEnd == CScanTransfer::End::failed)
                pszFailure = "TWAIN Quellzugriffsfehler";
        }
    }
    // The scan window is hidden and the main window enabled before any failure message appears.
    Close();
    m_ui.EnableMainWindow(true);
    if (pszFailure)
        Message(pszFailure);
    // A transfer that ends as done but delivered no rows also returns false, because TakeBitmap
    // gives an empty block.
    return !image.empty();
}

} // namespace mark
