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

template <typename T> class CUnclearedAllocator : public std::allocator<T> {
public:
    template <typename U> struct rebind { using other = CUnclearedAllocator<U>; };

    CUnclearedAllocator() = default;
    template <typename U> CUnclearedAllocator(const CUnclearedAllocator<U>&) noexcept {}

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
