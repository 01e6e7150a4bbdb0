#pragma once
// Reading a whole page through the filter dispatcher, as the filter benchmarks time it.

#include "filters/FilterFileInfo.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Opens the record's file and reads every row of its page, nRowsPerCall at a time, into rows.
inline void ReadPageThroughDispatcher(FilterFileInfo info, std::vector<uint8_t>& rows, int32_t nRowsPerCall) {
    FilterHandle h = FltOpenFile(&info);
    if (h == nullptr) {
        throw std::runtime_error(std::string("cannot open ") + info.fileName);
    }
    int32_t nDone = 0;
    while (FltReadFile(h, rows.data(), nRowsPerCall, &nDone) == FLT_OK) {
        benchmark::DoNotOptimize(rows.data());
    }
    FltCloseFile(h, 1);
}
