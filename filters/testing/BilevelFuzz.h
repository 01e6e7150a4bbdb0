#pragma once
// Damaged copies of sound files read through the dispatcher to their ends: the codes that come back.

#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestFiles.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

// Reads nRounds damaged copies of the fixtures at strPath as nTypeCode and fails the test on any code
// outside known; gives how many of them opened.
inline int ReadDamagedCopies(const std::vector<Bytes>& fixtures, const std::string& strPath,
                             int16_t nTypeCode, size_t nHeaderBytes, unsigned nSeed,
                             const std::set<int32_t>& known, int nRounds = 500) {
    std::mt19937 random(nSeed);
    int nOpened = 0;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        WriteBytes(strPath, DamagedCopy(fixtures[nRound % fixtures.size()], random, nHeaderBytes));
        FilterFileInfo info = MakeRecord(strPath, nTypeCode);
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            EXPECT_TRUE(known.count(info.error)) << "round " << nRound << ": " << info.error;
            continue;
        }
        ++nOpened;
        const int32_t nCode = ReadToTheEnd(h, info);
        EXPECT_TRUE(known.count(nCode)) << "round " << nRound << ": " << nCode;
        EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    }
    return nOpened;
}
