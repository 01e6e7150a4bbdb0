#pragma once
// Repeatable damage for the plug-ins' fuzz tests: a quarter of the copies are cut short, the others get
// one to four random bytes, half of them within the first nHeaderBytes when that is not 0.

#include "filters/FilterFileInfo.h"
#include "filters/testing/FilterTestFiles.h"

#include <algorithm>
#include <random>
#include <vector>

inline Bytes DamagedCopy(const Bytes& sound, std::mt19937& random, size_t nHeaderBytes = 0) {
    Bytes file = sound;
    if (random() % 4 == 0) {
        file.resize(random() % file.size());
        return file;
    }
    const unsigned nChanges = 1 + random() % 4;
    for (unsigned i = 0; i < nChanges; ++i) {
        const bool bInHeader = nHeaderBytes != 0 && random() % 2 == 0;
        const size_t nAt =
            bInHeader ? random() % std::min(file.size(), nHeaderBytes) : random() % file.size();
        file[nAt] = static_cast<uint8_t>(random());
    }
    return file;
}

// Reads the open page four rows at a time until a read fails, and gives that read's code; a page of
// more than 16 MB is left unread (FLT_ERR_READ is given for it as if read to its end).
inline int32_t ReadToTheEnd(FilterHandle h, const FilterFileInfo& info) {
    const uint64_t nRowBytes = (uint64_t{info.bitsPerPixel} * info.width + 7) / 8;
    if (nRowBytes * info.height > (uint64_t{1} << 24)) {
        return FLT_ERR_READ;
    }
    Bytes rows(nRowBytes * 4 + 1);
    int32_t nDone = 0;
    int32_t nCode = FLT_OK;
    while (nCode == FLT_OK) {
        nCode = FltReadFile(h, rows.data(), 4, &nDone);
    }
    return nCode;
}

// Reads up to nPages pages to their ends, moving on with FltNewPage until it fails; gives every code met.
inline std::vector<int32_t> ReadPagesToTheEnd(FilterHandle h, FilterFileInfo& info, int nPages) {
    std::vector<int32_t> codes;
    for (int nPage = 0; nPage < nPages; ++nPage) {
        codes.push_back(ReadToTheEnd(h, info));
        codes.push_back(FltNewPage(h, &info));
        if (codes.back() != FLT_OK) {
            break;
        }
    }
    return codes;
}
