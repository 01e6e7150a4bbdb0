#pragma once
// A count read from a file is believed only as far as the rest of the file can hold that many
// items, so that a damaged count fails the load at once instead of driving a long loop or a
// large allocation.

#include "common/NotSupportedException.h"
#include "model/DocFile.h"

#include <cstdint>

// Raises CNotSupportedException when the bytes after the current position cannot hold nCount items
// of at least nItemBytes each.
inline void RequireRoomFor(CDocFile& file, uint64_t nCount, uint64_t nItemBytes) {
    const uint64_t nPos = file.GetPosition();
    const uint64_t nLength = file.GetLength();
    const uint64_t nLeft = nLength > nPos ? nLength - nPos : 0;
    if (nCount > nLeft / nItemBytes)
        throw CNotSupportedException();
}
