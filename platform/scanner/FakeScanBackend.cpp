/*
 * Plays a scanner from memory. Start takes the next image off the queue, and Read hands out its
 * bytes from a running offset until the data ends, a set failure is reached or Cancel was called.
 * Failures that are switched on also set the status that LastStatus returns.
 */
#include "platform/scanner/FakeScanBackend.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFakeFailure = 9; // what the fake reports as its driver's code of a failure

} // namespace

bool CFakeScanBackend::Init() {
    ++m_calls.m_nInits;
    m_nLastStatus = m_bFailInit ? kFakeFailure : 0;
    return !m_bFailInit;
}

std::optional<std::vector<CScanDevice>> CFakeScanBackend::ListDevices() {
    if (m_bFailList) {
        m_nLastStatus = kFakeFailure;
        return std::nullopt;
    }
    return m_devices;
}

bool CFakeScanBackend::Open(const std::string& strName) {
    // Recorded before the outcome is decided, so failed attempts count too.
    m_calls.m_opened.push_back(strName);
    m_nLastStatus = m_bFailOpen ? kFakeFailure : 0;
    return !m_bFailOpen;
}

bool CFakeScanBackend::ApplySettings(const CScanSettings& settings) {
    m_calls.m_applied.push_back(settings);
    return true;
}

bool CFakeScanBackend::Describe(CScanFrame& frame) {
    if (m_images.empty())
        return false;
    // Looks at the next image without taking it; Start will deliver the same one.
    frame = m_images.front().m_frame;
    return true;
}

bool CFakeScanBackend::Start(CScanFrame& frame) {
    ++m_calls.m_nStarts;
    // A failed start leaves the queue as it was, so a later start still gets this image.
    if (m_bFailStart || m_images.empty()) {
        m_nLastStatus = kFakeFailure;
        return false;
    }
    m_current = std::move(m_images.front());
    m_images.pop_front();
    m_nOffset = m_nReads = 0;
    m_bCancelled = false;
    frame = m_current->m_frame;
    return true;
}

CScanBackend::ReadResult CFakeScanBackend::Read(uint8_t* pDst, size_t nMax, size_t* pGot) {
    *pGot = 0;
    // Runs before the cancel check, so a hook that calls Cancel stops this very read.
    if (m_pfnBeforeRead)
        m_pfnBeforeRead(m_nOffset);
    if (m_bCancelled || !m_current)
        return ReadResult::cancelled;
    const CFakeScanImage& image = *m_current;
    // Reads 0, 2, 4 and so on report nothing yet; the ones between go on to the data.
    if (image.m_bAlternateWouldBlock && m_nReads++ % 2 == 0)
        return ReadResult::wouldBlock;
    // Tested before the end of the data, so a failure set exactly at the data's size wins over
    // endOfFrame.
    if (m_nOffset >= image.m_nFailAt) {
        m_nLastStatus = kFakeFailure;
        return ReadResult::failed;
    }
    if (m_nOffset >= image.m_data.size())
        return ReadResult::endOfFrame;
    // A chunk stops short at the failure offset: 100 bytes, chunks of 40 and a failure at 50 give
    // 40, then 10, then failed.
    const size_t nLimit = std::min(image.m_nFailAt, image.m_data.size());
    const size_t n = std::min({nMax, image.m_nChunk, nLimit - m_nOffset});
    std::memcpy(pDst, image.m_data.data() + m_nOffset, n);
    m_nOffset += n;
    *pGot = n;
    return ReadResult::data;
}

void CFakeScanBackend::Cancel() {
    ++m_calls.m_nCancels;
    m_bCancelled = true;
}
