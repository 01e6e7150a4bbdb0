/*
 * Leads a driver through nested states: manager open, source open, source enabled, image
 * requested, frame started. Opening a level needs the one below it, and closing one is refused
 * while the level above stands, so teardown runs from the top down. A scan event merely records
 * the settings; GetImageInfo applies them and starts the frame, and TransferBlock reads it until
 * it ends, is cancelled or fails. EndTransfer then takes the state back to an enabled source,
 * ready for another scan event.
 */
#include "platform/scanner/Scanner.h"

#include <algorithm>

CScanner::CScanner(std::unique_ptr<CScanBackend> pBackend) : m_pBackend(std::move(pBackend)) {}

CScanner::~CScanner() {
    Shutdown();
    // Shutdown does nothing unless the source is enabled, so these two calls cover a source that
    // was opened without being enabled and a manager open on its own.
    CloseSource();
    CloseManager();
}

void CScanner::Init(const CScanIdentity& identity) {
    // Whatever a previous command left open goes first: the states below start from nothing.
    Shutdown();
    CloseSource();
    CloseManager();
    m_bAcquiring = m_bTransferReady = m_bFrameStarted = false;
    m_nTransfersDone = m_nBytesPerRow = m_nBlockSize = m_nStatus = 0;
    m_requested = {};
    m_imageInfo = {};
    m_identity = identity;
}

// Keeps the driver's code and returns 0, so an operation can end with it directly. Calls refused
// because of the current state do not come here and leave m_nStatus as it was.
int CScanner::Fail() {
    m_nStatus = m_pBackend->LastStatus();
    return 0;
}

int CScanner::OpenManager() {
    // An open manager counts as success, whereas OpenSource returns 0 for an open source; Acquire
    // therefore tests m_bSourceOpen itself.
    if (m_bManagerOpen)
        return 1;
    if (!m_pBackend->Init())
        return Fail();
    m_bManagerOpen = true;
    return 1;
}

int CScanner::CloseManager() {
    if (!m_bManagerOpen || m_bSourceOpen)
        return 0;
    m_pBackend->Exit();
    m_bManagerOpen = false;
    return 1;
}

int CScanner::OpenSource() {
    if (!m_bManagerOpen || m_bSourceOpen)
        return 0;
    if (!m_pBackend->Open(m_strDefaultSource))
        return Fail();
    m_bSourceOpen = true;
    return 1;
}

int CScanner::CloseSource() {
    if (!m_bSourceOpen || m_bSourceEnabled)
        return 0;
    m_pBackend->Close();
    m_bSourceOpen = false;
    return 1;
}

int CScanner::EnableSource() {
    if (!m_bSourceOpen || m_bSourceEnabled)
        return 0;
    m_bSourceEnabled = true;
    return 1;
}

int CScanner::DisableSource() {
    if (!m_bSourceEnabled)
        return 0;
    // The frame has to be cancelled while the source is still open, as CloseSource may follow
    // directly.
    if (m_bTransferReady)
        EndTransfer();
    m_bSourceEnabled = false;
    return 1;
}

int CScanner::SelectSource(const SourceChooser& choose) {
    if (m_bSourceOpen || !OpenManager())
        return 0;
    const std::optional<std::vector<CScanDevice>> devices = m_pBackend->ListDevices();
    int nResult = 0;
    if (!devices) {
        Fail();
    } else {
        if (const std::optional<std::string> chosen = choose(*devices, m_strDefaultSource))
            m_strDefaultSource = *chosen;
        nResult = 1;
    }
    // Leaves the manager closed even if it was open on entry.
    CloseManager();
    return nResult;
}

int CScanner::Acquire() {
    m_bAcquiring = false;
    if (!OpenManager())
        return 0;
    if (!m_bSourceOpen && !OpenSource()) {
        // A failed open leaves the manager closed as well, so the next Acquire starts afresh.
        CloseManager();
        return 0;
    }
    if (!m_bSourceEnabled)
        EnableSource();
    m_bAcquiring = true;
    return m_bSourceEnabled ? 1 : 0;
}

bool CScanner::ProcessEvent(Event nEvent, const CScanSettings& settings) {
    if (!m_bManagerOpen || !m_bSourceOpen)
        return false;
    switch (nEvent) {
    case Event::scan:
        // A second press while an image is under way changes nothing.
        if (m_bAcquiring && !m_bTransferReady) {
            m_requested = settings;
            // Makes ApplyRequestedSettings send the new settings, once, whether EstimateImageInfo
            // or GetImageInfo comes first.
            m_bSettingsApplied = false;
            m_bTransferReady = true;
            m_nTransfersDone = 0;
        }
        return true;
    case Event::cancel:
        // Just tells the driver: the frame counts as started until TransferBlock reads the
        // cancellation and reports kScanCancelled. Before a frame starts, a cancel changes
        // nothing.
        if (m_bFrameStarted)
            m_pBackend->Cancel();
        return true;
    case Event::close:
        if (DisableSource() && CloseSource())
            CloseManager();
        return true;
    }
    return false;
}

bool CScanner::ApplyRequestedSettings() {
    if (!m_bSettingsApplied && !m_pBackend->ApplySettings(m_requested)) {
        m_bTransferReady = false;
        Fail();
        return false;
    }
    m_bSettingsApplied = true;
    return true;
}

std::optional<CScanImageInfo> CScanner::EstimateImageInfo() {
    CScanFrame frame;
    // The order matters: settings go out only for a waiting request with no frame running, and
    // before the driver describes the result. If Describe fails, the request stands and
    // GetImageInfo can still start it.
    if (!m_bTransferReady || m_bFrameStarted || !ApplyRequestedSettings() || !m_pBackend->Describe(frame))
        return std::nullopt;
    return DescribeScanFrame(frame, kDefaultBlockSize);
}

int CScanner::GetImageInfo() {
    if (!m_bTransferReady)
        return 0;
    // Asked again during a frame, this starts nothing and keeps the record of the first call.
    if (!m_bFrameStarted) {
        m_imageInfo = {};
        CScanFrame frame;
        if (!ApplyRequestedSettings())
            return 0;
        if (!m_pBackend->Start(frame)) {
            m_bTransferReady = false;
            return Fail();
        }
        m_bFrameStarted = true;
        m_nBytesPerRow = frame.m_nBytesPerLine;
        // A block holds at least one whole row of the source.
        m_nBlockSize = std::max(frame.m_nPreferredBlock > 0 ? frame.m_nPreferredBlock : kDefaultBlockSize,
                                frame.m_nBytesPerLine);
        // CScanTransfer sizes its buffer by this block size. With no preference, rows of 900 bytes
        // give 131072 and rows of 200000 give 200000.
        m_imageInfo = DescribeScanFrame(frame, m_nBlockSize);
    }
    return 1;
}

// m_nBytesPerRow must survive this: when an image fits in one block, CScanTransfer reads it after
// the transfer has ended.
void CScanner::EndTransfer() {
    if (m_bFrameStarted)
        m_pBackend->Cancel();
    m_bFrameStarted = false;
    m_nTransfersDone = 0;
    m_bTransferReady = false;
}

// Gathers reads until the block is full, the driver has nothing more for now, or the frame ends.
// No size is passed, so pDst must have room for m_nBlockSize bytes.
int32_t CScanner::TransferBlock(uint8_t* pDst, int* pFlags, int* pStatus) {
    *pFlags = 0;
    *pStatus = kScanFailed;
    if (!m_bTransferReady || !m_bFrameStarted)
        return 0;
    size_t nGot = 0;
    const size_t nMax = size_t(m_nBlockSize);
    while (nGot < nMax) {
        size_t n = 0;
        const CScanBackend::ReadResult result = m_pBackend->Read(pDst + nGot, nMax - nGot, &n);
        nGot += std::min(n, nMax - nGot);
        switch (result) {
        case CScanBackend::ReadResult::data:
            continue;
        case CScanBackend::ReadResult::wouldBlock:
            break;
        case CScanBackend::ReadResult::endOfFrame:
            EndTransfer();
            *pStatus = kScanDone;
            return int32_t(nGot);
        case CScanBackend::ReadResult::cancelled:
            EndTransfer();
            *pStatus = kScanCancelled;
            return 0;
        case CScanBackend::ReadResult::failed:
            // Read before EndTransfer, which calls the driver again.
            m_nStatus = m_pBackend->LastStatus();
            EndTransfer();
            return 0;
        }
        // Reached on wouldBlock, whose break leaves just the switch; what has been gathered goes
        // out as a block.
        break;
    }
    *pStatus = kScanBlock;
    ++m_nTransfersDone;
    return int32_t(nGot);
}

void CScanner::Shutdown() {
    if (DisableSource()) {
        m_bAcquiring = false;
        if (CloseSource())
            CloseManager();
    }
}

CScanOptionSet CScanner::GetOptions() {
    return m_bSourceOpen ? m_pBackend->GetOptions() : CScanOptionSet{};
}
