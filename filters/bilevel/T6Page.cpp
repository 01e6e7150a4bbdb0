/*
 * Reads and writes a page as one T.6 stream. Coded rows gather in m_pending and reach the file
 * through Flush, which reverses each byte's bits first when asked. WriteRow sends only earlier
 * rows, and End adds the closing block once.
 */
#include "filters/bilevel/T6Page.h"

#include "filters/FilterFileInfo.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <algorithm>

namespace {

constexpr size_t kReadBufferSize = 65536;

} // namespace

uint64_t BilevelWriteBufferSize(uint64_t nRowBytes) {
    // Up to 2016 row bytes the floor of 65536 holds; 2017 bytes give (16136 + 255) / 256 + 1 = 65
    // units of 1024, that is 66560.
    return std::max<uint64_t>(65536, ((nRowBytes * 8 + 255) / 256 + 1) * 1024);
}

CT6PageReader::CT6PageReader(int fd, uint32_t nWidth, bool bReversed)
    : m_reader(fd, kReadBufferSize), m_bytes(m_reader, bReversed), m_decoder(CcittCoding::t6, nWidth) {
    m_decoder.Start(m_bytes, CcittDataEnd::exact);
}

CT6PageWriter::CT6PageWriter(int fd, uint32_t nWidth, uint64_t nRowBytes, bool bReversed)
    : m_fd(fd), m_bReversed(bReversed), m_nBufferSize(BilevelWriteBufferSize(nRowBytes)),
      m_encoder(CcittCoding::t6, nWidth) {
    m_pending.reserve(m_nBufferSize);
}

bool CT6PageWriter::Flush() {
    if (m_bReversed) {
        const std::array<uint8_t, 256>& table = ReversedBits();
        for (uint8_t& byte : m_pending) {
            byte = table[byte];
        }
    }
    const bool bWritten = WriteAll(m_fd, m_pending.data(), m_pending.size());
    // Cleared even after a failed write, so the bytes, already reversed in place, are not reversed
    // or sent twice.
    m_pending.clear();
    return bWritten;
}

void CT6PageWriter::WriteRow(const uint8_t* pRow) {
    const size_t nBefore = m_pending.size();
    m_encoder.EncodeRow(pRow, m_pending);
    if (m_pending.size() < m_nBufferSize) {
        return;
    }
    // Only whole rows are flushed, so that a row whose bytes fail can be taken back.
    const std::vector<uint8_t> row(m_pending.begin() + static_cast<std::ptrdiff_t>(nBefore), m_pending.end());
    // The newest row is cut off and kept in its unreversed form, to become the start of the next
    // buffer.
    m_pending.resize(nBefore);
    if (!Flush()) {
        m_encoder.UndoRow();
        m_bEnded = true; // the output fails: no end block can follow
        throw CFilterError(FLT_ERR_WRITE);
    }
    m_pending = row;
}

void CT6PageWriter::End() {
    if (m_bEnded) {
        return;
    }
    // Set before the work, so a second call does nothing even when this one raises.
    m_bEnded = true;
    m_encoder.Finish(m_pending);
    FilterRequire(Flush(), FLT_ERR_SEEK);
}
