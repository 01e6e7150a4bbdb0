#pragma once
// A byte block whose new bytes are left as they are: for pixel blocks that are written whole before
// they are read, where clearing them first would only cost a pass over the memory.

#include "common/MemoryException.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Large blocks given back are kept for the next request of the same size on the same thread: bands
// come and go in runs of one size, and memory handed back to the system returns page by page, each
// page faulted in and cleared again.
void* TakeBlockMemory(size_t nBytes);
void GiveBackBlockMemory(void* p, size_t nBytes) noexcept;

template <typename T> class CUnclearedAllocator : public std::allocator<T> {
public:
    template <typename U> struct rebind { using other = CUnclearedAllocator<U>; };

    CUnclearedAllocator() = default;
    template <typename U> CUnclearedAllocator(const CUnclearedAllocator<U>&) noexcept {}

    T* allocate(size_t n) { return static_cast<T*>(TakeBlockMemory(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { GiveBackBlockMemory(p, n * sizeof(T)); }

    // Default-initialises, which leaves a byte unset; every other construction is the usual one.
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using CByteBlock = std::vector<uint8_t, CUnclearedAllocator<uint8_t>>;

// A block of nSize bytes not yet set; a failed allocation becomes the engine's memory exception.
inline CByteBlock UnclearedBlock(size_t nSize) {
    try {
        return CByteBlock(nSize);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}
