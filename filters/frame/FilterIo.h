#pragma once
// The small file helpers of the plug-ins, on a descriptor with 64-bit offsets. Each reports success;
// interrupted and partial transfers are continued.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// All n bytes at the current position, or false.
bool ReadExactly(int fd, void* pBuffer, size_t nBytes);
// All n bytes at the offset, leaving the position alone, or false.
bool ReadExactlyAt(int fd, void* pBuffer, size_t nBytes, uint64_t nOffset);
bool WriteAll(int fd, const void* pBuffer, size_t nBytes);
bool WriteAllAt(int fd, const void* pBuffer, size_t nBytes, uint64_t nOffset);
// Forward from the current position; a negative count fails.
bool Skip(int fd, int64_t nBytes);
// To an unsigned 32-bit offset from the origin (SEEK_SET, SEEK_CUR, SEEK_END), reporting the new
// position when asked.
bool Seek(int fd, uint32_t nOffset, int nOrigin, uint64_t* pNewPosition = nullptr);
// Up to n bytes at the current position; the count read, or -1.
ssize_t ReadSome(int fd, void* pBuffer, size_t nBytes);
