#pragma once
// Huffman tables expanded for decoding (an 8-bit lookahead, then the canonical procedure of T.81
// Annex F for longer codes) and for encoding (code and length by symbol).

#include "filters/jpeg/JpegTables.h"

#include <array>
#include <cstdint>

struct JpegDecodeTable {
    std::array<uint8_t, 256> lookLength{}; // length of the code that the next 8 bits start; 0: longer
    std::array<uint8_t, 256> lookSymbol{};
    std::array<int32_t, 18> maxCode{}; // by length, -1 when no code has it; [17] ends the search
    std::array<int32_t, 17> valueOffset{};
    std::array<uint8_t, 256> symbols{};
    bool bDefined = false;
};

// False for counts that make no prefix code or name more than 256 symbols.
bool BuildDecodeTable(const std::array<uint8_t, 16>& counts, const uint8_t* pSymbols, JpegDecodeTable& table);

struct JpegEncodeTable {
    std::array<uint16_t, 256> code{};
    std::array<uint8_t, 256> length{}; // 0: the symbol has no code
};

JpegEncodeTable BuildEncodeTable(const JpegHuffmanSpec& spec);
