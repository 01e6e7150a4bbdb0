/*
 * Wraps the POSIX file calls so that callers see plain success or failure. The exact transfers
 * share one loop, TransferAll, and differ only in the system call they hand to it. The positional
 * ones carry their own offset and leave the descriptor's position alone, while the others advance
 * it.
 */
#include "filters/frame/FilterIo.h"

#include <cerrno>
#include <unistd.h>

ssize_t ReadSome(int fd, void* pBuffer, size_t nBytes) {
    ssize_t nRead;
    // Only interruptions are retried; a short count goes back to the caller as it is.
    do {
        nRead = read(fd, pBuffer, nBytes);
    } while (nRead < 0 && errno == EINTR);
    return nRead;
}

namespace {

// Repeats a partial transfer until every byte is done; false on an error other than an interrupt, or
// when the transfer ends early.
template <class Byte, class Transfer> bool TransferAll(Byte* pNext, size_t nBytes, Transfer transfer) {
    // A request for zero bytes succeeds without a system call.
    while (nBytes > 0) {
        const ssize_t nDone = transfer(pNext, nBytes);
        if (nDone < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the end of the file for a read. Treating it as failure for writes as well
        // keeps the loop from spinning without progress.
        if (nDone <= 0) {
            return false;
        }
        pNext += nDone;
        nBytes -= static_cast<size_t>(nDone);
    }
    return true;
}

} // namespace

bool ReadExactly(int fd, void* pBuffer, size_t nBytes) {
    return TransferAll(static_cast<unsigned char*>(pBuffer), nBytes,
                       [fd](unsigned char* pNext, size_t nLeft) { return read(fd, pNext, nLeft); });
}

bool ReadExactlyAt(int fd, void* pBuffer, size_t nBytes, uint64_t nOffset) {
    return TransferAll(static_cast<unsigned char*>(pBuffer), nBytes,
                       [fd, &nOffset](unsigned char* pNext, size_t nLeft) {
                           const ssize_t nRead = pread(fd, pNext, nLeft, static_cast<off_t>(nOffset));
                           // The offset moves in step with pNext, and only on progress, so an
                           // interrupted call repeats at the same place. If 4 of 10 bytes arrive
                           // from offset 100, the next call asks for 6 at 104.
                           if (nRead > 0) {
                               nOffset += static_cast<uint64_t>(nRead);
                           }
                           return nRead;
                       });
}

bool WriteAll(int fd, const void* pBuffer, size_t nBytes) {
    return TransferAll(static_cast<const unsigned char*>(pBuffer), nBytes,
                       [fd](const unsigned char* pNext, size_t nLeft) { return write(fd, pNext, nLeft); });
}

bool WriteAllAt(int fd, const void* pBuffer, size_t nBytes, uint64_t nOffset) {
    return TransferAll(static_cast<const unsigned char*>(pBuffer), nBytes,
                       [fd, &nOffset](const unsigned char* pNext, size_t nLeft) {
                           const ssize_t nWritten = pwrite(fd, pNext, nLeft, static_cast<off_t>(nOffset));
                           if (nWritten > 0) {
                               nOffset += static_cast<uint64_t>(nWritten);
                           }
                           return nWritten;
                       });
}

bool Skip(int fd, int64_t nBytes) {
    // lseek may move past the end of a regular file, so success does not show that the skipped
    // bytes exist.
    return nBytes >= 0 && lseek(fd, static_cast<off_t>(nBytes), SEEK_CUR) != static_cast<off_t>(-1);
}

bool Seek(int fd, uint32_t nOffset, int nOrigin, uint64_t* pNewPosition) {
    // The offset is unsigned and so never moves backwards from the origin: a -1 passed in would go
    // 4294967295 bytes forward.
    const off_t nPosition = lseek(fd, static_cast<off_t>(nOffset), nOrigin);
    if (nPosition == static_cast<off_t>(-1)) {
        return false;
    }
    if (pNewPosition != nullptr) {
        *pNewPosition = static_cast<uint64_t>(nPosition);
    }
    return true;
}
