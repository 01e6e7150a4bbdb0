/*
 * Wraps one POSIX descriptor so that callers see whole transfers and typed errors instead of short
 * counts and errno. Open alone reports a failure through its result. The other operations first
 * pass CheckOpen, then make their system call, and ThrowOsError turns a refusal into a
 * CFileException carrying the mapped cause, the raw errno and the path. A descriptor of -1 means
 * closed, and Close and Abort then do nothing.
 */
#include "platform/file/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The caller's fallback decides codes not listed here: EINVAL from lseek becomes badSeek, while
// the same code from read becomes generic.
CFileException::Cause CauseFromErrno(int nOsError, CFileException::Cause fallback) {
    switch (nOsError) {
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBADF: // an operation that the open mode does not allow
        return CFileException::accessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CFileException::diskFull;
    case EIO:
        return CFileException::hardIO;
    case ESPIPE:
        return CFileException::badSeek;
    default:
        return fallback;
    }
}

int OpenFlagsFor(unsigned nOpenFlags) {
    int nFlags = O_CLOEXEC;
    // Tested before modeWrite, so read-write wins when both bits are set. modeRead is 0 and cannot
    // be tested for, which is why it is the final else.
    if (nOpenFlags & CPosixFile::modeReadWrite)
        nFlags |= O_RDWR;
    else if (nOpenFlags & CPosixFile::modeWrite)
        nFlags |= O_WRONLY;
    else
        nFlags |= O_RDONLY;
    if (nOpenFlags & CPosixFile::modeCreate)
        nFlags |= O_CREAT | O_TRUNC;
    return nFlags;
}

} // namespace

bool CPosixFile::Open(const std::string& strFileName, unsigned nOpenFlags, CFileException* pError) {
    // An object can be opened again: the earlier descriptor is released first. The name is stored
    // before the attempt, so that a later CheckOpen can still name the file whose open failed.
    Abort();
    m_strFileName = strFileName;
    int nFd;
    do {
        nFd = ::open(strFileName.c_str(), OpenFlagsFor(nOpenFlags), 0666);
    } while (nFd < 0 && errno == EINTR);
    if (nFd < 0) {
        if (pError)
            *pError = CFileException(CauseFromErrno(errno, CFileException::generic), errno, strFileName);
        return false;
    }
    m_nFd = nFd;
    return true;
}

size_t CPosixFile::Read(void* pBuf, size_t nCount) {
    CheckOpen();
    auto* pOut = static_cast<char*>(pBuf);
    size_t nDone = 0;
    // The system may deliver less than asked in one call, so the loop goes on until the count is
    // met or read returns 0, the end of the file. A signal before any byte arrived only repeats
    // the call.
    while (nDone < nCount) {
        const ssize_t n = ::read(m_nFd, pOut + nDone, nCount - nDone);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno, CFileException::generic);
        }
        nDone += static_cast<size_t>(n);
    }
    return nDone;
}

void CPosixFile::Write(const void* pBuf, size_t nCount) {
    CheckOpen();
    const auto* pIn = static_cast<const char*>(pBuf);
    size_t nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::write(m_nFd, pIn + nDone, nCount - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno, CFileException::generic);
        }
        nDone += static_cast<size_t>(n);
    }
}

uint64_t CPosixFile::Seek(int64_t nOffset, SeekPosition nFrom) {
    CheckOpen();
    const int nWhence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    const off_t nPos = ::lseek(m_nFd, static_cast<off_t>(nOffset), nWhence);
    if (nPos < 0)
        ThrowOsError(errno, CFileException::badSeek);
    return static_cast<uint64_t>(nPos);
}

uint64_t CPosixFile::GetPosition() const {
    CheckOpen();
    const off_t nPos = ::lseek(m_nFd, 0, SEEK_CUR);
    if (nPos < 0)
        ThrowOsError(errno, CFileException::badSeek);
    return static_cast<uint64_t>(nPos);
}

uint64_t CPosixFile::GetLength() const {
    CheckOpen();
    struct stat st {};
    if (::fstat(m_nFd, &st) != 0)
        ThrowOsError(errno, CFileException::generic);
    return static_cast<uint64_t>(st.st_size);
}

void CPosixFile::Close() {
    if (m_nFd < 0)
        return;
    const int nResult = ::close(m_nFd);
    // Cleared before any throw, so the destructor's Abort cannot close the same number again after
    // the system has given it to another file.
    m_nFd = -1;
    // Linux releases the descriptor even when close is interrupted.
    if (nResult != 0 && errno != EINTR)
        ThrowOsError(errno, CFileException::generic);
}

void CPosixFile::Abort() {
    if (m_nFd < 0)
        return;
    ::close(m_nFd);
    m_nFd = -1;
}

void CPosixFile::ThrowOsError(int nOsError, CFileException::Cause fallback) const {
    throw CFileException(CauseFromErrno(nOsError, fallback), nOsError, m_strFileName);
}

// A caller that ignored a failed open meets it here, as a missing file whatever the reason was.
void CPosixFile::CheckOpen() const {
    if (m_nFd < 0)
        throw CFileException(CFileException::fileNotFound, EBADF, m_strFileName);
}
