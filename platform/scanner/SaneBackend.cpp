/*
 * Drives a scanner through the SANE calls bound at run time. Init must succeed before Open, and
 * Open before Start and Read; without a device these later calls return a failure or cancelled and
 * don't reach SANE. A device handle exists only while SANE is started, which is why Exit closes
 * the device first. Most SANE results pass through Check, which keeps them for LastStatus.
 */
#include "platform/scanner/SaneBackend.h"

#include "platform/scanner/SaneOptions.h"

#include <algorithm>
#include <climits>

namespace {

CScanFrame::Format FrameFormat(SANE_Frame format) {
    switch (format) {
    case SANE_FRAME_GRAY:
        return CScanFrame::gray;
    case SANE_FRAME_RGB:
        return CScanFrame::rgb;
    case SANE_FRAME_RED:
        return CScanFrame::red;
    case SANE_FRAME_GREEN:
        return CScanFrame::green;
    case SANE_FRAME_BLUE:
        return CScanFrame::blue;
    default:
        return CScanFrame::other;
    }
}

// SANE's parameters carry no resolution, so the caller supplies it; the one value serves both
// axes.
void FillFrame(const SANE_Parameters& params, int32_t nResolution, CScanFrame& frame) {
    frame.m_nFormat = FrameFormat(params.format);
    frame.m_bLastFrame = params.last_frame != SANE_FALSE;
    frame.m_nBytesPerLine = params.bytes_per_line;
    frame.m_nPixelsPerLine = params.pixels_per_line;
    frame.m_nLines = params.lines;
    frame.m_nDepth = params.depth;
    frame.m_nXResolution = frame.m_nYResolution = nResolution;
    frame.m_bBlackIsZero = false; // SANE line art has 1 for black
}

std::string Text(SANE_String_Const psz) {
    return psz ? std::string(psz) : std::string();
}

} // namespace

// Both calls do nothing when there is nothing to close or end, so an object that was never started
// can be destroyed too.
CSaneBackend::~CSaneBackend() {
    Close();
    Exit();
}

bool CSaneBackend::Check(SANE_Status status) {
    m_nLastStatus = status;
    return status == SANE_STATUS_GOOD;
}

bool CSaneBackend::Init() {
    if (m_pCalls)
        return true;
    const CSaneCalls* pCalls = LoadSaneLibrary();
    if (!pCalls) {
        m_nLastStatus = SANE_STATUS_UNSUPPORTED;
        return false;
    }
    SANE_Int nVersion = 0;
    if (!Check(pCalls->init(&nVersion, nullptr)))
        return false;
    // Set only after SANE's init succeeded: a non-null pointer means that an exit is owed, and a
    // failed Init can be tried again.
    m_pCalls = pCalls;
    return true;
}

void CSaneBackend::Exit() {
    if (!m_pCalls)
        return;
    // Handles end with SANE, and Close still needs m_pCalls, so this comes before both lines
    // below.
    Close();
    m_pCalls->exit();
    m_pCalls = nullptr;
}

std::optional<std::vector<CScanDevice>> CSaneBackend::ListDevices() {
    const SANE_Device** ppDevices = nullptr;
    if (!m_pCalls || !Check(m_pCalls->getDevices(&ppDevices, SANE_FALSE)))
        return std::nullopt;
    std::vector<CScanDevice> devices;
    // The array ends with a null pointer. Its strings belong to SANE and last only until the next
    // listing or exit, so they are copied.
    for (const SANE_Device** pp = ppDevices; pp && *pp; ++pp)
        devices.push_back({Text((*pp)->name), Text((*pp)->vendor), Text((*pp)->model), Text((*pp)->type)});
    return devices;
}

bool CSaneBackend::Open(const std::string& strName) {
    // One device at a time: the earlier one is closed even if the new one then fails to open.
    Close();
    if (!m_pCalls)
        return false;
    SANE_Handle h = nullptr;
    if (!Check(m_pCalls->open(strName.c_str(), &h)))
        return false;
    m_hDevice = h;
    return true;
}

void CSaneBackend::Close() {
    if (!m_hDevice)
        return;
    // Ends a scan that may still be running before the handle goes away.
    m_pCalls->cancel(m_hDevice);
    m_pCalls->close(m_hDevice);
    m_hDevice = nullptr;
    m_nSelectFd = -1;
}

CScanOptionSet CSaneBackend::GetOptions() {
    return m_hDevice ? CSaneOptions(*m_pCalls, m_hDevice).Read() : CScanOptionSet{};
}

bool CSaneBackend::ApplySettings(const CScanSettings& settings) {
    if (!m_hDevice)
        return false;
    if (!CSaneOptions(*m_pCalls, m_hDevice).Apply(settings)) {
        // Apply tells only success or failure, so its refusals are reported under this one status.
        m_nLastStatus = SANE_STATUS_INVAL;
        return false;
    }
    return true;
}

bool CSaneBackend::Describe(CScanFrame& frame) {
    if (!m_hDevice)
        return false;
    SANE_Parameters params{};
    if (!Check(m_pCalls->getParameters(m_hDevice, &params)))
        return false;
    FillFrame(params, CSaneOptions(*m_pCalls, m_hDevice).Resolution(), frame);
    return true;
}

bool CSaneBackend::Start(CScanFrame& frame) {
    if (!m_hDevice)
        return false;
    const CSaneCalls& calls = *m_pCalls;
    // Read before the scan starts, as a device may not answer option requests while it runs.
    const int32_t nResolution = CSaneOptions(calls, m_hDevice).Resolution();
    SANE_Parameters params{};
    if (!Check(calls.start(m_hDevice)))
        return false;
    if (!Check(calls.getParameters(m_hDevice, &params))) {
        // The scan has already started here, so it has to be ended before failure is returned.
        calls.cancel(m_hDevice);
        return false;
    }
    FillFrame(params, nResolution, frame);
    // Non-blocking reads only with a descriptor to wait on; a driver without one blocks instead.
    m_nSelectFd = -1;
    SANE_Int fd = -1;
    // Called without Check: a driver that refuses non-blocking mode is no failure of the start and
    // must not change LastStatus.
    if (calls.setIoMode(m_hDevice, SANE_TRUE) == SANE_STATUS_GOOD) {
        if (calls.getSelectFd(m_hDevice, &fd) == SANE_STATUS_GOOD && fd >= 0)
            m_nSelectFd = fd;
        else
            calls.setIoMode(m_hDevice, SANE_FALSE);
    }
    return true;
}

CScanBackend::ReadResult CSaneBackend::Read(uint8_t* pDst, size_t nMax, size_t* pGot) {
    *pGot = 0;
    if (!m_hDevice)
        return ReadResult::cancelled;
    SANE_Int nLength = 0;
    // SANE takes a signed int for the length; a larger nMax is cut to INT_MAX so that it can't
    // turn negative.
    const SANE_Status status =
        m_pCalls->read(m_hDevice, pDst, SANE_Int(std::min<size_t>(nMax, INT_MAX)), &nLength);
    m_nLastStatus = status;
    *pGot = size_t(std::max<SANE_Int>(nLength, 0));
    switch (status) {
    case SANE_STATUS_GOOD:
        // Success with zero bytes is how a non-blocking read says that nothing has arrived yet.
        return *pGot > 0 ? ReadResult::data : ReadResult::wouldBlock;
    case SANE_STATUS_EOF:
        return ReadResult::endOfFrame;
    case SANE_STATUS_CANCELLED:
        return ReadResult::cancelled;
    default:
        return ReadResult::failed;
    }
}

void CSaneBackend::Cancel() {
    if (m_hDevice)
        m_pCalls->cancel(m_hDevice);
    // The descriptor belongs to the scan that ended; the device itself stays open for another
    // Start.
    m_nSelectFd = -1;
}
