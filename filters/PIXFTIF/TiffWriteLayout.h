#pragma once
// What a written TIFF page is made of: the coding that its type code selects, the colour kind that its
// record selects, and its directory with the data area behind it.

#include "filters/FilterFileInfo.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class TiffPageKind { bilevel, grey, palette, colour };

struct TiffCoding {
    uint16_t nCompression = 1;
    bool bBigEndian = false;
    bool bMultipage = false;
};

// The coding of a TIFF type code; 130 for a code that is not one.
TiffCoding TiffCodingOf(int16_t nTypeCode);

// The kind of a page of 1, 8 or 24 bits. An 8-bit page is grey only when all 256 palette entries are
// grey and (but for JPEG) form the exact ramp.
TiffPageKind TiffKindOf(const FilterFileInfo& info, const TiffCoding& coding);

// A finished page as its directory describes it.
struct TiffPageFacts {
    TiffPageKind kind = TiffPageKind::bilevel;
    TiffCoding coding;
    uint16_t nPageIndex = 0; // 0 for the first page
    uint32_t nRows = 0;
    uint32_t nBytes = 0;
    uint32_t nDataAt = 0;
    std::vector<uint8_t> interchange; // JPEG: the stream's header up to its SOS, behind the data area
};

struct TiffDirectoryBytes {
    std::vector<uint8_t> bytes;          // the directory and its data area, to be written at its offset
    uint32_t nNextFieldAt = 0;           // where the offset of the next directory is
    std::optional<uint32_t> pageTotalAt; // where PageNumber's second value is, for multipage codes
};

// The directory at the offset, naming nNext as the next one. A JPEG page's texts are those of the
// stream's comment, and its strip starts with the stream's SOS.
TiffDirectoryBytes BuildTiffDirectory(const FilterFileInfo& record, const TiffPageFacts& facts,
                                      uint32_t nDirectoryAt, uint32_t nNext);

// The bytes of directory and data area, from the directory's offset to the image data.
uint32_t TiffDirectorySize(TiffPageKind kind, const TiffCoding& coding);

// A 16- or 32-bit number in the file's byte order.
void StoreTiff16(uint8_t* p, uint16_t nValue, bool bBigEndian);
void StoreTiff32(uint8_t* p, uint32_t nValue, bool bBigEndian);
