#pragma once

#include "common/FileException.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The operating-system file under the buffered file. Every refusal by the system raises a
// CFileException with the cause mapped from errno; files are always untranslated bytes.
class CPosixFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000, // create the file, or empty it when it exists
    };
    enum SeekPosition { begin, current, end };

    CPosixFile() = default;
    CPosixFile(const CPosixFile&) = delete;
    CPosixFile& operator=(const CPosixFile&) = delete;
    ~CPosixFile() { Abort(); }

    // Reports a failure through the result and pError, never by raising.
    bool Open(const std::string& strFileName, unsigned nOpenFlags, CFileException* pError = nullptr);
    bool IsOpen() const { return m_nFd >= 0; }
    const std::string& GetFilePath() const { return m_strFileName; }

    // Fewer bytes than asked only at the end of the file.
    size_t Read(void* pBuf, size_t nCount);
    void Write(const void* pBuf, size_t nCount);
    uint64_t Seek(int64_t nOffset, SeekPosition nFrom);
    uint64_t GetPosition() const;
    uint64_t GetLength() const;
    void Close();
    // Closes without raising, whatever state the file is in.
    void Abort();

private:
    [[noreturn]] void ThrowOsError(int nOsError, CFileException::Cause fallback) const;
    void CheckOpen() const;

    int m_nFd = -1;
    std::string m_strFileName;
};
