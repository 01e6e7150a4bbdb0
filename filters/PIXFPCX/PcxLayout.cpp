/*
 * Codes a line greedily into runs that DecodePcxLine expands again.
 */
#include "filters/PIXFPCX/PcxLayout.h"

void EncodePcxLine(const uint8_t* pLine, size_t nBytes, std::vector<uint8_t>& coded) {
    coded.clear();
    size_t i = 0;
    while (i < nBytes) {
        size_t nRun = 1;
        while (i + nRun < nBytes && nRun < 63 && pLine[i + nRun] == pLine[i]) {
            ++nRun;
        }
        // A lone byte of 192 or more would read as a count, so C5 becomes C1 C5.
        if (nRun == 1 && pLine[i] < 192) {
            coded.push_back(pLine[i]);
        } else {
            coded.insert(coded.end(), {static_cast<uint8_t>(192 + nRun), pLine[i]});
        }
        i += nRun;
    }
}
