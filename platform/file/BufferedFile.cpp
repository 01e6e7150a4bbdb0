/*
 * Buffers reads and writes over CPosixFile, with a separate buffer for each direction.
 * m_nSystemPos and m_nSystemLength mirror the system file, so that position and length can be told
 * without asking it. Reading ahead puts the system position past the caller's, and
 * DiscardReadBuffer takes it back. The methods from OpenFile on report failure by their result and
 * leave the cause in m_nCause, where those before them throw.
 */
#include "platform/file/BufferedFile.h"

#include "common/MemoryException.h"

#include <algorithm>
#include <new>

CBufferedFile::CBufferedFile(uint32_t nBufferSize) : m_nBufferSize(nBufferSize), m_nWriteLimit(nBufferSize) {
    try {
        // The buffers stay uninitialized; the fill and write counts tell which bytes are valid.
        m_pReadBuffer = std::make_unique_for_overwrite<uint8_t[]>(nBufferSize);
        m_pWriteBuffer = std::make_unique_for_overwrite<uint8_t[]>(nBufferSize);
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
            // Only the caller's copy is scrambled; the buffer keeps the bytes as the file has
            // them.
            if (m_bScramble)
                ScrambleBytes(pOut + nDone, k);
            nDone += k;
            m_nReadPos += static_cast<uint32_t>(k);
        }
        // With a buffer of 4 unread bytes, a request for 6 copies 4, refills, and copies 2 more. A
        // refill that brings nothing is the end of the file and makes the result short.
        if (m_nReadPos == m_nReadFill) {
            m_nReadFill = static_cast<uint32_t>(CPosixFile::Read(m_pReadBuffer.get(), m_nBufferSize));
            m_nReadPos = 0;
            m_nSystemPos += m_nReadFill;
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
    // The body runs once even for a count of 0, so that bFlushNow still sends out what is pending.
    do {
        const size_t k = std::min<size_t>(nCount - nDone, m_nWriteLimit - m_nWriteCount);
        uint8_t* pDest = m_pWriteBuffer.get() + m_nWriteCount;
        std::memcpy(pDest, pIn + nDone, k);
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
    // A failed write may have moved the file by an unknown amount, so position and length are
    // asked from the system before the exception goes on.
    try {
        CPosixFile::Write(m_pWriteBuffer.get(), m_nWriteCount);
    } catch (...) {
        ResyncWithSystem();
        throw;
    }
    m_nSystemPos += m_nWriteCount;
    // Overwriting inside the file leaves the length alone; only a write past the end raises it.
    m_nSystemLength = std::max(m_nSystemLength, m_nSystemPos);
    m_nWriteLimit = m_nBufferSize;
    m_nWriteCount = 0;
}

void CBufferedFile::DiscardReadBuffer() {
    if (m_nReadFill == 0)
        return;
    // The offset is minus the unread rest: with 10 of 100 bytes used it is -90, which puts the
    // system file where the caller stands.
    m_nSystemPos =
        CPosixFile::Seek(static_cast<int64_t>(m_nReadPos) - static_cast<int64_t>(m_nReadFill), current);
    m_nReadFill = 0;
    m_nReadPos = 0;
}

uint64_t CBufferedFile::Seek(int64_t nOffset, SeekPosition nFrom) {
    // Both buffers are settled first, so that an offset from the current position counts from the
    // caller's place and not from the end of the read-ahead.
    DiscardReadBuffer();
    FlushWriteBuffer();
    m_nSystemPos = CPosixFile::Seek(nOffset, nFrom);
    return m_nSystemPos;
}

uint64_t CBufferedFile::GetPosition() {
    if (!IsOpen())
        return CPosixFile::GetPosition(); // raises
    // The flush brings pending bytes into m_nSystemPos; the unread ones are then taken off. At
    // system position 100, with 10 of 40 bytes used, the answer is 70.
    FlushWriteBuffer();
    return m_nSystemPos - (m_nReadFill - m_nReadPos);
}

uint64_t CBufferedFile::GetLength() const {
    if (!IsOpen())
        return CPosixFile::GetLength(); // raises
    return m_nSystemLength;
}

bool CBufferedFile::Open(const std::string& strFileName, unsigned nOpenFlags, CFileException* pError) {
    // Drops whatever an earlier file left behind, its unwritten bytes included.
    Abort();
    if (!CPosixFile::Open(strFileName, nOpenFlags, pError))
        return false;
    try {
        // GetLength answers from this value later, so a file whose length cannot be told is given
        // up again.
        m_nSystemLength = CPosixFile::GetLength();
    } catch (const CFileException& e) {
        if (pError)
            *pError = e;
        Abort();
        return false;
    }
    return true;
}

// Swallows its own file errors, so that the write's exception reaches the caller.
void CBufferedFile::ResyncWithSystem() noexcept {
    try {
        m_nSystemPos = CPosixFile::GetPosition();
        m_nSystemLength = CPosixFile::GetLength();
    } catch (const CFileException&) {
        // The file is past use; its owner aborts it.
    }
}

void CBufferedFile::Close() {
    // Flushed first: when this throws, nothing below has run and the file is still open for Abort.
    FlushWriteBuffer();
    m_nReadFill = 0;
    m_nReadPos = 0;
    m_bScramble = false;
    m_nSystemPos = 0;
    m_nSystemLength = 0;
    m_byteMode = ByteMode::none;
    CPosixFile::Close();
}

void CBufferedFile::Abort() {
    m_nWriteLimit = m_nBufferSize;
    m_nReadFill = 0;
    m_nReadPos = 0;
    // Unwritten bytes are dropped here, where Close would write them.
    m_nWriteCount = 0;
    m_bScramble = false;
    m_nSystemPos = 0;
    m_nSystemLength = 0;
    m_byteMode = ByteMode::none;
    CPosixFile::Abort();
}

// True only when the cause is none, so that callers can return it as their own result.
bool CBufferedFile::StoreCause(const CFileException& e) {
    m_nCause = e.m_cause;
    return m_nCause == CFileException::none;
}

bool CBufferedFile::OpenFile(const std::string& strFileName, unsigned nOpenFlags) {
    CFileException error;
    if (Open(strFileName, nOpenFlags, &error))
        return true;
    return StoreCause(error);
}

// A failure gives 0 even when some bytes were already copied to pBuf.
size_t CBufferedFile::ReadBlock(void* pBuf, size_t nCount) {
    try {
        return Read(pBuf, nCount);
    } catch (const CFileException& e) {
        StoreCause(e);
        return 0;
    }
}

bool CBufferedFile::WriteBlock(const void* pBuf, size_t nCount) {
    try {
        WriteBuffered(pBuf, nCount, false);
        return true;
    } catch (const CFileException& e) {
        return StoreCause(e);
    }
}

bool CBufferedFile::BeginBuffering(bool bWriting) {
    // One mode at a time: a second call fails until EndBuffering, Close or Abort has reset it.
    if (m_byteMode != ByteMode::none)
        return false;
    m_byteMode = bWriting ? ByteMode::writing : ByteMode::reading;
    return true;
}

int CBufferedFile::GetByteRefilling() {
    if (m_byteMode != ByteMode::reading) {
        m_nCause = CFileException::generic;
        return -1;
    }
    uint8_t b = 0;
    // A byte comes back as 0 to 255, so -1 is free to mean the end of the file or a failure.
    return ReadBlock(&b, 1) == 1 ? b : -1;
}

bool CBufferedFile::PutByte(uint8_t nValue) {
    if (m_byteMode != ByteMode::writing) {
        m_nCause = CFileException::generic;
        return false;
    }
    return WriteBlock(&nValue, 1);
}

bool CBufferedFile::FlushBuffer() {
    if (m_byteMode == ByteMode::none) {
        m_nCause = CFileException::generic;
        return false;
    }
    try {
        // For reading, a flush means giving the unread bytes back to the file by seeking.
        if (m_byteMode == ByteMode::writing)
            FlushWriteBuffer();
        else
            DiscardReadBuffer();
        return true;
    } catch (const CFileException& e) {
        return StoreCause(e);
    }
}

bool CBufferedFile::EndBuffering() {
    const bool bFlushed = FlushBuffer();
    // The mode ends even when the flush failed, so that buffering can begin again.
    m_byteMode = ByteMode::none;
    return bFlushed;
}
