/*
 * Translates between the header blocks of an Intergraph raster file and a FilterFileInfo, in both
 * directions. On reading, the flag word, data type, version and size are checked in turn, and the
 * first that fails raises its own code. Writing uses the same offsets and constants, so a header
 * made here passes the parser's checks as long as type, width and row count are in range.
 */
#include "filters/PIXFIGR/IgrHeader.h"

#include "filters/bilevel/T6Page.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/LittleEndian.h"

namespace {

constexpr uint16_t kRequiredBits = 0x0908;
constexpr uint16_t kRefusedBits = 0x00C0;
constexpr uint16_t kSecondBlockWords = 510;
constexpr uint16_t kUncompressed = 1;
constexpr uint16_t kRunLengths = 9;
constexpr uint16_t kGroup4 = 24;
constexpr uint16_t kVersion = 3;

constexpr size_t kTypeAt = 4;
constexpr size_t kVersionAt = 6;
constexpr size_t kWidthAt = 184;
constexpr size_t kHeightAt = 188;
constexpr size_t kResolutionAt = 192;
constexpr size_t kLineHeaderFlagAt = 195;

// The code of a data type that is not read, by the group it falls in.
int32_t RefusalOf(uint16_t nType) {
    if ((nType >= 2 && nType <= 7) || nType == 10 || nType == 29) {
        return FLT_ERR_IGR_TYPE_B;
    }
    if (nType == 25 || nType == 27 || nType == 28 || nType == 67 || nType == 68) {
        return FLT_ERR_IGR_TYPE_A;
    }
    if (nType >= 30 && nType <= 32) {
        return FLT_ERR_IGR_TYPE_C;
    }
    if (nType == 8 || (nType >= 11 && nType <= 19) || nType == 26) {
        return FLT_ERR_UNSUPPORTED;
    }
    // Codes in the gaps, such as 0, 20 or 33, end here; 1, 9 and 24 never do, because the caller
    // handles them itself.
    return FLT_ERR_FORMAT;
}

} // namespace

int16_t IgrTypeCodeOf(const uint8_t* pBlock) {
    const uint16_t nWord = LoadU16(pBlock);
    FilterRequire((nWord & kRequiredBits) == kRequiredBits, FLT_ERR_FORMAT);
    FilterRequire((nWord & kRefusedBits) == 0, FLT_ERR_IGR_FLAGS);
    const uint16_t nType = LoadU16(pBlock + kTypeAt);
    switch (nType) {
    case kUncompressed:
        return FLT_TYPE_IGR_FIRST;
    case kGroup4:
        return FLT_TYPE_IGR_FIRST + 1;
    case kRunLengths:
        return static_cast<int16_t>(pBlock[kLineHeaderFlagAt] != 0 ? FLT_TYPE_IGR_LAST
                                                                   : FLT_TYPE_IGR_LAST - 1);
    default:
        throw CFilterError(RefusalOf(nType));
    }
}

// With 510, the two leading words and the 510 after them make 512 words, or 1024 bytes; 509 leaves
// a single block.
bool HasSecondIgrBlock(const uint8_t* pBlock) {
    return LoadU16(pBlock + 2) >= kSecondBlockWords;
}

// Every check comes before the first assignment, so a refused header leaves info as it was.
void ParseIgrHeader(const uint8_t* pBlock, FilterFileInfo& info) {
    const int16_t nTypeCode = IgrTypeCodeOf(pBlock);
    const uint16_t nVersion = LoadU16(pBlock + kVersionAt);
    // Versions up to 9 other than 3 count as unsupported, 10 and above as a wrong format.
    FilterRequire(nVersion <= 9, FLT_ERR_FORMAT);
    FilterRequire(nVersion == kVersion, FLT_ERR_UNSUPPORTED);
    const uint32_t nWidth = LoadU32(pBlock + kWidthAt);
    const uint32_t nHeight = LoadU32(pBlock + kHeightAt);
    FilterRequire(nWidth != 0 && nHeight != 0, FLT_ERR_FORMAT);
    FilterRequire(nWidth <= kWidestBilevelRow, FLT_ERR_UNSUPPORTED);
    // The resolution is stored negated; anything that does not negate to 1-32767 is unknown.
    const int32_t nDpi = -static_cast<int32_t>(static_cast<int16_t>(LoadU16(pBlock + kResolutionAt)));
    info.typeCode = nTypeCode;
    info.width = nWidth;
    info.height = nHeight;
    // A stored 0xFED4 is -300 and gives 300; 0x8000 negates to 32768, which fits the 32-bit nDpi
    // but not the field, and gives 0.
    info.dpi = static_cast<int16_t>(nDpi >= 1 && nDpi <= INT16_MAX ? nDpi : 0);
    info.pageCount = 1;
}

std::array<uint8_t, kIgrWrittenHeaderSize> MakeIgrHeader(const FilterFileInfo& info, uint32_t nRows) {
    std::array<uint8_t, kIgrWrittenHeaderSize> header{};
    // Codings 2 and 3 share data type 9; only the line-header byte set below tells them apart.
    const int nCoding = info.typeCode - FLT_TYPE_IGR_FIRST;
    StoreU16(header.data(), kRequiredBits);
    StoreU16(header.data() + 2, kSecondBlockWords);
    StoreU16(header.data() + kTypeAt, nCoding == 0 ? kUncompressed : nCoding == 1 ? kGroup4 : kRunLengths);
    StoreU16(header.data() + kVersionAt, kVersion);
    StoreU32(header.data() + kWidthAt, info.width);
    StoreU32(header.data() + kHeightAt, nRows);
    // 300 is stored as 0xFED4; 0 stays 0 and reads back as unknown.
    StoreU16(header.data() + kResolutionAt, static_cast<uint16_t>(-info.dpi));
    header[194] = 4;
    header[kLineHeaderFlagAt] = info.typeCode == FLT_TYPE_IGR_LAST ? 1 : 0;
    header[511] = 2;
    return header;
}
