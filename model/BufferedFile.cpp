/*
 * Puts a read buffer and a write buffer in front of the system file and keeps its position and
 * length in step with each transfer. Reading runs ahead of the caller, so the system position is
 * past the caller's by the unread bytes. Operations that move or report the position allow for
 * that and write pending bytes out first.
 */
#include "model/BufferedFile.h"

#include "common/MemoryException.h"

#include <algorithm>
#include <new>

CBufferedFile::CBufferedFile() {
    try {
        // The buffers start uninitialised, as only bytes already filled in are taken from them.
        m_pReadBuffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
        m_pWriteBuffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

// The buffer is refilled as soon as it is used up, also when the request is complete, so that a
// read ending at the buffer's end is followed by the next system read at once.
size_t CBufferedFile::ReadRefilling(void* pBuf, size_t nCount) {
    auto* pOut = static_cast<uint8_t*>(pBuf);
    size_t nDone = 0;
    for (;;) {
        const size_t k = std::min<size_t>(nCount - nDone, m_nReadFill - m_nReadPos);
        if (k > 0) {
            std::memcpy(pOut + nDone, m_pReadBuffer.get() + m_nReadPos, k);
            // Works on the caller's copy; the buffer keeps the bytes as the file has them.
            if (m_bScramble)
                ScrambleBytes(pOut + nDone, k);
            nDone += k;
            m_nReadPos += static_cast<uint32_t>(k);
        }
        if (m_nReadPos == m_nReadFill) {
            m_nReadFill = static_cast<uint32_t>(CPosixFile::Read(m_pReadBuffer.get(), kBufferSize));
            m_nReadPos = 0;
            m_nSystemPos += m_nReadFill;
            // An empty refill means the end of the file, so the result may be less than nCount.
            if (m_nReadFill == 0)
                return nDone;
        }
        if (nDone == nCount)
            return nDone;
    }
}

void CBufferedFile::WriteFlushing(const void* pBuf, size_t nCount, bool bFlushNow) {
    const auto* pIn = static_cast<const uint8_t*>(pBuf);
    size_t nDone = 0;
    // The body runs once even for zero bytes, so bFlushNow can also push out what was written
    // earlier.
    do {
        const size_t k = std::min<size_t>(nCount - nDone, m_nWriteLimit - m_nWriteCount);
        uint8_t* pDest = m_pWriteBuffer.get() + m_nWriteCount;
        std::memcpy(pDest, pIn + nDone, k);
        // Applied inside the buffer, which leaves the caller's data unchanged.
        if (m_bScramble)
            ScrambleBytes(pDest, k);
        nDone += k;
        m_nWriteCount += static_cast<uint32_t>(k);
        if (bFlushNow || m_nWriteCount == m_nWriteLimit)
            FlushWriteBuffer();
    } while (nDone < nCount);
}

void CBufferedFile::FlushWriteBuffer() {
    if (m_nWriteCount == 0)
        return;
    try {
        CPosixFile::Write(m_pWriteBuffer.get(), m_nWriteCount);
    } catch (...) {
        // A failed write may have moved the file part of the way, so position and length are asked
        // for again before the error goes on.
        ResyncWithSystem();
        throw;
    }
    m_nSystemPos += m_nWriteCount;
    // Writing inside the file does not lengthen it: 20 bytes at position 40 of 100 leave the
    // length at 100.
    m_nSystemLength = std::max(m_nSystemLength, m_nSystemPos);
    m_nWriteLimit = kBufferSize;
    m_nWriteCount = 0;
}

void CBufferedFile::DiscardReadBuffer() {
    if (m_nReadFill == 0)
        return;
    // Steps back over the unread bytes: with 10 of 100 used, the system position moves by -90.
    m_nSystemPos =
        CPosixFile::Seek(static_cast<int64_t>(m_nReadPos) - static_cast<int64_t>(m_nReadFill), current);
    m_nReadFill = 0;
    m_nReadPos = 0;
}

uint64_t CBufferedFile::Seek(int64_t nOffset, SeekPosition nFrom) {
    // The read-ahead is given back first, so that pending bytes are written at the caller's
    // position; both must be done before the move.
    DiscardReadBuffer();
    FlushWriteBuffer();
    m_nSystemPos = CPosixFile::Seek(nOffset, nFrom);
    return m_nSystemPos;
}

uint64_t CBufferedFile::GetPosition() {
    if (!IsOpen())
        return CPosixFile::GetPosition(); // raises
    FlushWriteBuffer();
    return m_nSystemPos - (m_nReadFill - m_nReadPos);
}

uint64_t CBufferedFile::GetLength() const {
    if (!IsOpen())
        return CPosixFile::GetLength(); // raises
    return m_nSystemLength;
}

bool CBufferedFile::Open(const std::string& strFileName, unsigned nOpenFlags, CFileException* pError) {
    // Drops whatever was open before, unwritten bytes included.
    Abort();
    if (!CPosixFile::Open(strFileName, nOpenFlags, pError))
        return false;
    try {
        m_nSystemLength = CPosixFile::GetLength();
    } catch (const CFileException& e) {
        if (pError)
            *pError = e;
        Abort();
        return false;
    }
    return true;
}

// Never throws, so that the write error that led here is the one the caller sees.
void CBufferedFile::ResyncWithSystem() noexcept {
    try {
        m_nSystemPos = CPosixFile::GetPosition();
        m_nSystemLength = CPosixFile::GetLength();
    } catch (const CFileException&) {
        // The file is past use; its owner aborts it.
    }
}

void CBufferedFile::Close() {
    // Comes first because it can throw: the file is then still open and its state not yet cleared.
    FlushWriteBuffer();
    m_nReadFill = 0;
    m_nReadPos = 0;
    m_bScramble = false;
    m_nSystemPos = 0;
    m_nSystemLength = 0;
    CPosixFile::Close();
}

void CBufferedFile::Abort() {
    m_nWriteLimit = kBufferSize;
    m_nReadFill = 0;
    m_nReadPos = 0;
    // Unlike Close, this throws the pending bytes away instead of writing them.
    m_nWriteCount = 0;
    m_bScramble = false;
    m_nSystemPos = 0;
    m_nSystemLength = 0;
    CPosixFile::Abort();
}
