#include "filters/frame/FilterIo.h"

#include <cerrno>
#include <unistd.h>

ssize_t ReadSome(int fd, void* pBuffer, size_t nBytes) {
    ssize_t nRead;
    do {
        nRead = read(fd, pBuffer, nBytes);
    } while (nRead < 0 && errno == EINTR);
    return nRead;
}

bool ReadExactly(int fd, void* pBuffer, size_t nBytes) {
    auto* pNext = static_cast<unsigned char*>(pBuffer);
    while (nBytes > 0) {
        const ssize_t nRead = ReadSome(fd, pNext, nBytes);
        if (nRead <= 0) {
            return false;
        }
        pNext += nRead;
        nBytes -= static_cast<size_t>(nRead);
    }
    return true;
}

bool ReadExactlyAt(int fd, void* pBuffer, size_t nBytes, uint64_t nOffset) {
    auto* pNext = static_cast<unsigned char*>(pBuffer);
    while (nBytes > 0) {
        const ssize_t nRead = pread(fd, pNext, nBytes, static_cast<off_t>(nOffset));
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead <= 0) {
            return false;
        }
        pNext += nRead;
        nBytes -= static_cast<size_t>(nRead);
        nOffset += static_cast<uint64_t>(nRead);
    }
    return true;
}

bool WriteAll(int fd, const void* pBuffer, size_t nBytes) {
    const auto* pNext = static_cast<const unsigned char*>(pBuffer);
    while (nBytes > 0) {
        const ssize_t nWritten = write(fd, pNext, nBytes);
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            return false;
        }
        pNext += nWritten;
        nBytes -= static_cast<size_t>(nWritten);
    }
    return true;
}

bool WriteAllAt(int fd, const void* pBuffer, size_t nBytes, uint64_t nOffset) {
    const auto* pNext = static_cast<const unsigned char*>(pBuffer);
    while (nBytes > 0) {
        const ssize_t nWritten = pwrite(fd, pNext, nBytes, static_cast<off_t>(nOffset));
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            return false;
        }
        pNext += nWritten;
        nBytes -= static_cast<size_t>(nWritten);
        nOffset += static_cast<uint64_t>(nWritten);
    }
    return true;
}

bool Skip(int fd, int64_t nBytes) {
    return nBytes >= 0 && lseek(fd, static_cast<off_t>(nBytes), SEEK_CUR) != static_cast<off_t>(-1);
}

bool Seek(int fd, uint32_t nOffset, int nOrigin, uint64_t* pNewPosition) {
    const off_t nPosition = lseek(fd, static_cast<off_t>(nOffset), nOrigin);
    if (nPosition == static_cast<off_t>(-1)) {
        return false;
    }
    if (pNewPosition != nullptr) {
        *pNewPosition = static_cast<uint64_t>(nPosition);
    }
    return true;
}
