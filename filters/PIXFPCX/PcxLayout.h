#pragma once
// The stored layout of PCX pages and of the DCX directory that gathers them.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kPcxHeaderSize = 128;
constexpr uint32_t kDcxMark = 0x3ADE68B1;
constexpr uint32_t kDcxMaxPages = 1024;
constexpr uint32_t kDcxDirectorySize = 4 + 4 * kDcxMaxPages; // 4100
constexpr uint32_t kPcxPaletteSize = 769;                    // the byte 12, then 256 red, green, blue
constexpr uint8_t kPcxPaletteMark = 12;
constexpr uint32_t kPcxSizeLimit = 65535;

// The line coding of PCX: a byte of 192 or more counts the repeats of the byte after it.
void EncodePcxLine(const uint8_t* pLine, size_t nBytes, std::vector<uint8_t>& coded);

// Decodes one line of nLineBytes into pLine, of which the first nKeep are stored; a run that passes the
// end of the line is cut there. False when the data ends first.
template <class Source> bool DecodePcxLine(Source& source, uint8_t* pLine, size_t nKeep, size_t nLineBytes) {
    size_t nDone = 0;
    while (nDone < nLineBytes) {
        uint8_t byte = 0;
        if (!source.Take(byte)) {
            return false;
        }
        size_t nCount = 1;
        if (byte >= 192) {
            nCount = byte - 192;
            if (!source.Take(byte)) {
                return false;
            }
        }
        for (size_t i = 0; i < nCount && nDone < nLineBytes; ++i, ++nDone) {
            if (nDone < nKeep) {
                pLine[nDone] = byte;
            }
        }
    }
    return true;
}
