#pragma once
// Zero-filled working tables of the colour builders and maps; a failed allocation becomes the
// engine's memory exception.

#include "common/MemoryException.h"

#include <cstddef>
#include <new>
#include <vector>

template <typename T> std::vector<T> ZeroedTable(size_t nCount) {
    try {
        return std::vector<T>(nCount, T{});
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}
