/*
 * Moves a started image from the scanner to a sink, block by block. Each round of Run delivers
 * window events, reads a block behind the bytes carried over, and has PutBufferedRows cut it into
 * rows. A part row goes back to the front of the buffer for the next round. Every way out of the
 * loop passes through one closing step that frees the buffers.
 */
#include "platform/scanner/ScanTransfer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

bool CScanTransfer::PutBufferedRows(CScanRowSink& sink, size_t nBytes, size_t& nCarry, size_t nSourceRow) {
    const size_t nRows = nBytes / nSourceRow;
    // A longer source row loses its padding here; a shorter one leaves the rest of m_row at the
    // zeros Run put there.
    const size_t nCopy = std::min(nSourceRow, m_nPacked);
    for (size_t r = 0; r < nRows; ++r) {
        // Rows past the announced height are the source's excess.
        if (m_nHeight >= 0 && m_nRowsPut >= m_nHeight)
            break;
        std::memcpy(m_row.data(), m_buffer.data() + r * nSourceRow, nCopy);
        if (m_bInvert)
            for (size_t i = 0; i < nCopy; ++i)
                m_row[i] = uint8_t(~m_row[i]);
        if (m_bSwap)
            for (size_t i = 0; i + 2 < nCopy; i += 3)
                std::swap(m_row[i], m_row[i + 2]);
        if (!sink.PutRow(m_row.data()))
            return false;
        ++m_nRowsPut;
    }
    // The excess rows skipped above count as used up, so less than one row is ever carried. With
    // rows of 100 bytes, 250 bytes give two rows and a carry of 50.
    nCarry = nBytes - nRows * nSourceRow;
    if (nCarry > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + nRows * nSourceRow, nCarry);
    return true;
}

CScanTransfer::End CScanTransfer::Run(CScanRowSink& sink) {
    const CScanImageInfo& info = m_scanner.GetImageInfoRecord();
    m_nHeight = info.m_nHeight;
    m_nRowsPut = 0;
    m_nPacked = (size_t(info.m_nBitsPerPixel) * size_t(info.m_nWidth) + 7) / 8;
    m_bInvert = info.m_nBitsPerPixel == 1 && info.m_bBlackIsZero;
    m_bSwap = info.m_nBitsPerPixel == 24;
    // A finished image needs no abort, as TransferBlock has ended the transfer by the time it
    // reports kScanDone.
    const auto end = [this](End nEnd) {
        if (nEnd != End::done)
            m_scanner.AbortTransfer();
        m_buffer = {};
        m_row = {};
        return nEnd;
    };
    try {
        // One block after a part row of the longer of the two row lengths.
        m_buffer.assign(size_t(info.m_nPreferredBufferSize) +
                            size_t(std::max(info.m_nRowStride, m_scanner.BytesPerRow())),
                        0);
        m_row.assign(std::max(size_t(info.m_nRowStride), m_nPacked), 0);
        if (!sink.Begin(info))
            return end(End::noRoom);
        int nStatus = kScanBlock;
        size_t nCarry = 0;
        size_t nSourceRow = size_t(std::max(info.m_nRowStride, 1));
        bool bFirst = true;
        bool bEmpty = false;
        for (;;) {
            // Tested a round late, so that the rows arriving with kScanDone are put before they
            // are counted.
            if (nStatus == kScanDone)
                // An image that ends before the height it announced is no image.
                return end(m_nHeight >= 0 && m_nRowsPut < m_nHeight ? End::failed : End::done);
            // An empty block means the driver has nothing yet: wait for its descriptor.
            const int fd = m_scanner.SelectFd();
            m_ui.PumpEvents(bEmpty && fd >= 0, fd);
            // A close event ends the transfer inside the scanner, and TransferBlock would then
            // report kScanFailed; testing first keeps it a cancellation.
            if (m_scanner.IsClosed())
                return end(End::cancelled);
            int nFlags = 0;
            const int32_t nGot = m_scanner.TransferBlock(m_buffer.data() + nCarry, &nFlags, &nStatus);
            if (nStatus == kScanCancelled)
                return end(End::cancelled);
            if (nStatus != kScanBlock && nStatus != kScanDone)
                return end(End::failed);
            if (bFirst && m_scanner.BytesPerRow() > 0) {
                nSourceRow = size_t(m_scanner.BytesPerRow()); // the source's own row length rules
                bFirst = false;
            }
            bEmpty = nGot == 0;
            if (!PutBufferedRows(sink, nCarry + size_t(nGot), nCarry, nSourceRow))
                return end(End::noRoom);
        }
    } catch (const std::bad_alloc&) {
        return end(End::noRoom);
    }
}
