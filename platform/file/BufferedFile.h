#pragma once

#include "platform/file/PosixFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

// A file with a read-ahead buffer and a separate write-behind buffer (1 MB each unless the owner
// asks for another size), a logical position that accounts for both, and an optional one-byte
// stream scrambling. The system file is reached
// only through this class, so no caller can step past the buffers, and so the class keeps the
// system file's offset and length itself: a reader asks for its position and the length on every
// record, which must not cost a system call each.
class CBufferedFile : protected CPosixFile {
public:
    static constexpr uint32_t kBufferSize = 1048576;

    using enum CPosixFile::OpenFlags;
    using enum CPosixFile::SeekPosition;
    using CPosixFile::GetFilePath;
    using CPosixFile::IsOpen;

    explicit CBufferedFile(uint32_t nBufferSize = kBufferSize);

    // Reports a failure through the result and pError, never by raising.
    bool Open(const std::string& strFileName, unsigned nOpenFlags, CFileException* pError = nullptr);

    // Delivers fewer bytes than asked only at the end of the file.
    size_t Read(void* pBuf, size_t nCount) {
        if (nCount < m_nReadFill - m_nReadPos) {
            std::memcpy(pBuf, m_pReadBuffer.get() + m_nReadPos, nCount);
            if (m_bScramble)
                ScrambleBytes(pBuf, nCount);
            m_nReadPos += static_cast<uint32_t>(nCount);
            return nCount;
        }
        return ReadRefilling(pBuf, nCount);
    }

    void WriteBuffered(const void* pBuf, size_t nCount, bool bFlushNow) {
        if (!bFlushNow && nCount < m_nWriteLimit - m_nWriteCount) {
            uint8_t* pDest = m_pWriteBuffer.get() + m_nWriteCount;
            std::memcpy(pDest, pBuf, nCount);
            if (m_bScramble)
                ScrambleBytes(pDest, nCount);
            m_nWriteCount += static_cast<uint32_t>(nCount);
            return;
        }
        WriteFlushing(pBuf, nCount, bFlushNow);
    }

    void FlushWriteBuffer();
    // Steps the system file back over the bytes read ahead, so that it stands at the logical position.
    void DiscardReadBuffer();
    uint64_t Seek(int64_t nOffset, SeekPosition nFrom);
    uint64_t GetPosition();
    // The length of the system file: what it had when opened, grown by the writes that reached it.
    uint64_t GetLength() const;
    void Close();
    // Drops pending writes and closes without raising.
    void Abort();

    // Its own inverse: the same call scrambles on writing and descrambles on reading.
    static void ScrambleBytes(void* pBuf, size_t nCount) {
        auto* p = static_cast<uint8_t*>(pBuf);
        for (size_t i = 0; i < nCount; ++i)
            p[i] ^= kScrambleByte;
    }

    // The byte-wise face of the image readers: nothing raises, a failure leaves its cause for
    // GetCause, and byte access outside the mode that BeginBuffering chose gives cause generic.
    // Block reads and byte reads mix freely, since both go through the same read buffer.
    bool OpenFile(const std::string& strFileName, unsigned nOpenFlags);
    // The bytes read, 0 at the end or on a failure.
    size_t ReadBlock(void* pBuf, size_t nCount);
    bool WriteBlock(const void* pBuf, size_t nCount);
    // False when byte access is already set up.
    bool BeginBuffering(bool bWriting);
    // The next byte 0..255, or -1 at the end, on a failure or outside reading mode.
    int GetByte() {
        if (m_byteMode == ByteMode::reading && m_nReadPos < m_nReadFill) {
            uint8_t b = m_pReadBuffer[m_nReadPos++];
            if (m_bScramble)
                ScrambleBytes(&b, 1);
            return b;
        }
        return GetByteRefilling();
    }
    bool PutByte(uint8_t nValue);
    // Writes the waiting bytes, or puts the file back behind the last byte handed out.
    bool FlushBuffer();
    bool EndBuffering();
    // Keeps the exception's cause; true when that cause is none.
    bool StoreCause(const CFileException& e);
    int GetCause() const { return m_nCause; }

    // Switched on by the owner after a memory-card file's plain headers.
    bool m_bScramble = false;

private:
    // Fixed for good, like the scramble table of CDocScrambler: a plotter's card reader
    // descrambles memory cards with the same byte, and files written with another byte cannot be
    // read back.
    static constexpr uint8_t kScrambleByte = 0xA7;

    enum class ByteMode { none, reading, writing };

    size_t ReadRefilling(void* pBuf, size_t nCount);
    int GetByteRefilling();
    void WriteFlushing(const void* pBuf, size_t nCount, bool bFlushNow);
    // Takes the offset and length from the system again, after a write that failed part way.
    void ResyncWithSystem() noexcept;

    std::unique_ptr<uint8_t[]> m_pReadBuffer;
    std::unique_ptr<uint8_t[]> m_pWriteBuffer;
    uint32_t m_nReadFill = 0;
    uint32_t m_nReadPos = 0;
    uint32_t m_nBufferSize;
    uint32_t m_nWriteLimit;
    uint32_t m_nWriteCount = 0;
    uint64_t m_nSystemPos = 0;    // the system file's offset, past the bytes read ahead
    uint64_t m_nSystemLength = 0; // the system file's length
    ByteMode m_byteMode = ByteMode::none;
    int m_nCause = CFileException::none;
};
