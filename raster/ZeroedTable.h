#pragma once
// Zero-filled working tables of the colour builders and maps; a failed allocation becomes the
// engine's memory exception.

#include "common/MemoryException.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <typename T> std::vector<T> ZeroedTable(size_t nCount) {
    try {
        return std::vector<T>(nCount, T{});
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

// A new copy of a table, its entries converted.
template <typename T, typename From>
std::unique_ptr<std::vector<T>> CopiedTable(const std::vector<From>& from) {
    auto pTable = std::make_unique<std::vector<T>>(ZeroedTable<T>(from.size()));
    std::copy(from.begin(), from.end(), pTable->begin());
    return pTable;
}
