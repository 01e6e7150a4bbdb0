/*
 * Turns a type code and a record into the bytes of a TIFF directory with its data area.
 * TiffCodingOf and TiffKindOf settle the compression, byte order and colour kind; PlanEntries then
 * lists the entries, BuildDataArea lays out the values too large for an entry, and
 * BuildTiffDirectory joins the two. Entries refer to the data area by block number, which becomes
 * a file offset only when they are stored. The total size must depend on nothing but kind and
 * coding, because TiffDirectorySize is asked for it before the page's contents are known.
 */
#include "filters/PIXFTIF/TiffWriteLayout.h"

#include "filters/PIXFTIF/TiffFile.h"
#include "filters/PIXFTIF/TiffPage.h"
#include "filters/frame/FilterError.h"
#include "filters/jpeg/JfifHeader.h"

#include <cstring>

namespace {

// The texts take up a fixed space whatever their length, which keeps the size of the directory
// independent of the record.
constexpr size_t kMakeSize = 16;
constexpr size_t kModelSize = 16;
constexpr size_t kSoftwareSize = 64;
// Three planes of 256 values.
constexpr size_t kColorMapValues = 768;

// One directory entry before its offsets are known. A block number of 0 or more takes precedence
// over nValue and nSecond, and nSecond is stored for SHORT entries only.
struct PlannedEntry {
    uint16_t nTag;
    uint16_t nType;
    uint32_t nCount;
    uint32_t nValue = 0;  // in the entry, unless it names a block of the data area
    uint32_t nSecond = 0; // the second SHORT of a two-value entry
    int nBlock = -1;
};

// Indexes into DataArea::at. The numbering is not the stored order: in a JPEG page the three texts
// lie inside the stream, behind the resolutions.
enum Block {
    kMakeBlock,
    kModelBlock,
    kSoftwareBlock,
    kXResBlock,
    kYResBlock,
    kBitsBlock,
    kMapBlock,
    kQuantisationBlock, // JPEG: the table, or for colour the array of three offsets
    kDcBlock,
    kAcBlock,
    kStreamBlock,
    kScanBlock,
    kBlockCount
};

// The data area in its stored order; each block's bytes in the file's byte order.
struct DataArea {
    std::vector<uint8_t> bytes;
    // Offsets from the start of the data area, not of the file. A block that the page lacks keeps
    // 0, so no entry may name it.
    uint32_t at[kBlockCount] = {};
};

// Stores at most nSize - 1 characters and fills the rest with zeros, so the text is always
// terminated: of a 20-character make, 15 characters and one zero are kept. strnlen is bounded by
// the field's size too, since a full field may have no terminator.
void PutText(DataArea& area, int nBlock, const char* pText, size_t nFieldSize, size_t nSize) {
    area.at[nBlock] = static_cast<uint32_t>(area.bytes.size());
    const size_t nLength = strnlen(pText, std::min(nFieldSize, nSize - 1));
    area.bytes.insert(area.bytes.end(), pText, pText + nLength);
    area.bytes.resize(area.at[nBlock] + nSize, 0);
}

// Appends a number. The address is taken after the resize, which may have moved the buffer.
void Put16(DataArea& area, uint16_t nValue, bool bBig) {
    area.bytes.resize(area.bytes.size() + 2);
    StoreTiff16(area.bytes.data() + area.bytes.size() - 2, nValue, bBig);
}

void Put32(DataArea& area, uint32_t nValue, bool bBig) {
    area.bytes.resize(area.bytes.size() + 4);
    StoreTiff32(area.bytes.data() + area.bytes.size() - 4, nValue, bBig);
}

// A JPEG page's arrays of table offsets, one per component, and the stream they point into.
void PutStream(DataArea& area, const TiffPageFacts& facts, uint32_t nAreaAt, bool bBig) {
    const bool bColour = facts.kind == TiffPageKind::colour;
    const JfifHeaderLayout layout = JfifLayoutOf(bColour);
    // For colour, three arrays of three 4-byte offsets, 36 bytes in all, come before the stream.
    // They point into it, so its place has to be worked out before they are stored.
    const uint32_t nStreamAt = static_cast<uint32_t>(area.bytes.size()) + (bColour ? 36 : 0);
    const std::pair<int, const std::array<uint32_t, 2>*> tables[] = {
        {kQuantisationBlock, &layout.quantisationAt},
        {kDcBlock, &layout.dcTableAt},
        {kAcBlock, &layout.acTableAt}};
    for (const auto& [nBlock, pSlots] : tables) {
        if (!bColour) {
            // A single LONG fits in the entry itself. The block is therefore the table in the
            // stream, and the offset that BuildTiffDirectory stores for it is already the value
            // wanted.
            area.at[nBlock] = nStreamAt + (*pSlots)[0];
            continue;
        }
        area.at[nBlock] = static_cast<uint32_t>(area.bytes.size());
        // The first component uses slot 0 and the other two share slot 1. These offsets are data
        // that nobody adjusts later, so the area's own file offset is added here.
        for (const uint32_t nSlot : {(*pSlots)[0], (*pSlots)[1], (*pSlots)[1]}) {
            Put32(area, nAreaAt + nStreamAt + nSlot, bBig);
        }
    }
    area.at[kStreamBlock] = nStreamAt;
    area.at[kMakeBlock] = nStreamAt + layout.nMakeAt;
    area.at[kModelBlock] = nStreamAt + layout.nModelAt;
    area.at[kSoftwareBlock] = nStreamAt + layout.nSoftwareAt;
    area.at[kScanBlock] = nStreamAt + layout.nScanAt;
    // The stream's header goes last, so that the coded data written behind the data area continues
    // it without a gap.
    area.bytes.insert(area.bytes.end(), facts.interchange.begin(), facts.interchange.end());
}

DataArea BuildDataArea(const FilterFileInfo& record, const TiffPageFacts& facts, uint32_t nAreaAt) {
    const TiffPageKind kind = facts.kind;
    const bool bBig = facts.coding.bBigEndian;
    const bool bJpeg = facts.coding.nCompression == kTiffJpeg;
    DataArea area;
    // A JPEG page has its texts in the stream's header, and PutStream sets their places.
    if (!bJpeg) {
        PutText(area, kMakeBlock, record.make, sizeof record.make, kMakeSize);
        PutText(area, kModelBlock, record.model, sizeof record.model, kModelSize);
        PutText(area, kSoftwareBlock, record.software, sizeof record.software, kSoftwareSize);
    }
    // Each resolution is a rational, stored as dpi over 1.
    for (const int nBlock : {kXResBlock, kYResBlock}) {
        area.at[nBlock] = static_cast<uint32_t>(area.bytes.size());
        Put32(area, static_cast<uint32_t>(record.dpi), bBig);
        Put32(area, 1, bBig);
    }
    if (kind == TiffPageKind::colour) {
        area.at[kBitsBlock] = static_cast<uint32_t>(area.bytes.size());
        for (int i = 0; i < 3; ++i) {
            Put16(area, 8, bBig);
        }
    }
    if (kind == TiffPageKind::palette) {
        area.at[kMapBlock] = static_cast<uint32_t>(area.bytes.size());
        // A count of 0 stands for a full palette. Entries beyond the count are stored as black, so
        // the map has its full 768 values in any case.
        const uint32_t nUsed = record.colorCount == 0 ? 256 : record.colorCount;
        // The map holds all the reds, then all the greens, then all the blues.
        for (int nPlane = 0; nPlane < 3; ++nPlane) {
            for (uint32_t i = 0; i < 256; ++i) {
                const FilterRgbQuad& color = record.palette[i];
                const uint8_t v = nPlane == 0 ? color.red : nPlane == 1 ? color.green : color.blue;
                // Multiplying by 257 repeats the byte in both halves and so spans the 16-bit
                // range: 255 becomes 65535 and 128 becomes 32896.
                Put16(area, i < nUsed ? static_cast<uint16_t>(v * 257) : 0, bBig);
            }
        }
    }
    if (bJpeg) {
        PutStream(area, facts, nAreaAt, bBig);
    }
    return area;
}

uint16_t PhotometricOf(const FilterFileInfo& record, TiffPageKind kind) {
    switch (kind) {
    case TiffPageKind::bilevel:
        // 0 says that zero bits are white, 1 that they are black.
        return record.polarity == 1 ? 0 : 1;
    case TiffPageKind::grey:
        return 1;
    case TiffPageKind::palette:
        return 3;
    case TiffPageKind::colour:
        return 2;
    }
    return 0;
}

// Lists the entries in ascending tag order, as TIFF requires; a new one has to go in at its place.
// Which entries appear may depend on kind and coding only, or the space reserved by
// TiffDirectorySize would no longer fit.
std::vector<PlannedEntry> PlanEntries(const FilterFileInfo& record, const TiffPageFacts& facts) {
    const bool bColour = facts.kind == TiffPageKind::colour;
    const bool bMulti = facts.coding.bMultipage;
    const bool bJpeg = facts.coding.nCompression == kTiffJpeg;
    const auto nStreamSize = static_cast<uint32_t>(facts.interchange.size());
    // The part of the JPEG header from its SOS on, which belongs to the strip although it is
    // stored in the data area.
    const uint32_t nScanSize = bJpeg ? nStreamSize - JfifLayoutOf(bColour).nScanAt : 0;
    std::vector<PlannedEntry> entries;
    // The value 2 marks one page of a multipage document.
    entries.push_back({254, tiffLong, 1, bMulti ? 2u : 0u});
    if (!bMulti) {
        entries.push_back({255, tiffShort, 1, 1});
    }
    entries.push_back({256, tiffLong, 1, record.width});
    entries.push_back({257, tiffLong, 1, facts.nRows});
    // Three SHORTs need 6 bytes and an entry holds 4, so colour puts them in a block.
    entries.push_back(bColour
                          ? PlannedEntry{258, tiffShort, 3, 0, 0, kBitsBlock}
                          : PlannedEntry{258, tiffShort, 1, facts.kind == TiffPageKind::bilevel ? 1u : 8u});
    entries.push_back({259, tiffShort, 1, facts.coding.nCompression});
    entries.push_back({262, tiffShort, 1, PhotometricOf(record, facts.kind)});
    entries.push_back({266, tiffShort, 1, 1});
    entries.push_back({271, tiffAscii, kMakeSize, 0, 0, kMakeBlock});
    entries.push_back({272, tiffAscii, kModelSize, 0, 0, kModelBlock});
    entries.push_back(bJpeg ? PlannedEntry{273, tiffLong, 1, 0, 0, kScanBlock}
                            : PlannedEntry{273, tiffLong, 1, facts.nDataAt});
    entries.push_back({274, tiffShort, 1, 1});
    entries.push_back({277, tiffShort, 1, bColour ? 3u : 1u});
    // The whole page is one strip, so the rows per strip equal the rows of the page.
    entries.push_back({278, tiffLong, 1, facts.nRows});
    // If, say, a JPEG header had 600 bytes with its SOS at 590, then 1000 coded bytes would give a
    // strip of 1010 here and a stream of 1600 in tag 514.
    entries.push_back({279, tiffLong, 1, facts.nBytes + nScanSize});
    entries.push_back({282, tiffRational, 1, 0, 0, kXResBlock});
    entries.push_back({283, tiffRational, 1, 0, 0, kYResBlock});
    if (bJpeg) {
        entries.push_back({284, tiffShort, 1, 1});
    }
    if (facts.coding.nCompression == kTiffT4) {
        entries.push_back({292, tiffLong, 1, 0});
    }
    if (facts.coding.nCompression == kTiffT6) {
        entries.push_back({293, tiffLong, 1, 0});
    }
    entries.push_back({296, tiffShort, 1, 2});
    if (bMulti) {
        // The total is provisional, as if this page were the last; CTiffWriter::CompleteChain
        // overwrites it through pageTotalAt.
        entries.push_back({297, tiffShort, 2, facts.nPageIndex, facts.nPageIndex + 1u});
    }
    entries.push_back({305, tiffAscii, kSoftwareSize, 0, 0, kSoftwareBlock});
    if (facts.kind == TiffPageKind::palette) {
        entries.push_back({320, tiffShort, kColorMapValues, 0, 0, kMapBlock});
    }
    if (bJpeg) {
        const uint32_t nTables = bColour ? 3 : 1;
        entries.push_back({512, tiffShort, 1, 1});
        entries.push_back({513, tiffLong, 1, 0, 0, kStreamBlock});
        entries.push_back({514, tiffLong, 1, facts.nBytes + nStreamSize});
        entries.push_back({515, tiffShort, 1, 0});
        entries.push_back({519, tiffLong, nTables, 0, 0, kQuantisationBlock});
        entries.push_back({520, tiffLong, nTables, 0, 0, kDcBlock});
        entries.push_back({521, tiffLong, nTables, 0, 0, kAcBlock});
    }
    return entries;
}

} // namespace

// The value 42 is stored as 0, 42 in big-endian order and as 42, 0 otherwise.
void StoreTiff16(uint8_t* p, uint16_t nValue, bool bBigEndian) {
    p[bBigEndian ? 0 : 1] = static_cast<uint8_t>(nValue >> 8);
    p[bBigEndian ? 1 : 0] = static_cast<uint8_t>(nValue);
}

void StoreTiff32(uint8_t* p, uint32_t nValue, bool bBigEndian) {
    // i counts from the least significant byte, which goes last in big-endian order.
    for (int i = 0; i < 4; ++i) {
        p[bBigEndian ? 3 - i : i] = static_cast<uint8_t>(nValue >> (8 * i));
    }
}

// Finds the byte order from the code's parity and the rest from the switch, where a multipage case
// sets its flag and falls through to the single-page case of the same compression. The byte order
// is worked out even for an unknown code, but the default case throws before it can be used.
TiffCoding TiffCodingOf(int16_t nTypeCode) {
    TiffCoding coding;
    // The "MM" codes: odd below 10 and from 35, even in between.
    coding.bBigEndian =
        (nTypeCode < FLT_TYPE_TIFF_MULTI_MM || nTypeCode >= FLT_TYPE_TIFF_JPEG_MM) == (nTypeCode % 2 != 0);
    switch (nTypeCode) {
    case FLT_TYPE_TIFF_MULTI_MM:
    case FLT_TYPE_TIFF_MULTI_II:
        coding.bMultipage = true;
        [[fallthrough]];
    case FLT_TYPE_TIFF_MM:
    case FLT_TYPE_TIFF_II:
        coding.nCompression = kTiffNone;
        break;
    case FLT_TYPE_TIFF_G4_MULTI_MM:
    case FLT_TYPE_TIFF_G4_MULTI_II:
        coding.bMultipage = true;
        [[fallthrough]];
    case FLT_TYPE_TIFF_G4_MM:
    case FLT_TYPE_TIFF_G4_II:
        coding.nCompression = kTiffT6;
        break;
    case FLT_TYPE_TIFF_PACKBITS_MULTI_MM:
    case FLT_TYPE_TIFF_PACKBITS_MULTI_II:
        coding.bMultipage = true;
        [[fallthrough]];
    case FLT_TYPE_TIFF_PACKBITS_MM:
    case FLT_TYPE_TIFF_PACKBITS_II:
        coding.nCompression = kTiffPackBits;
        break;
    case FLT_TYPE_TIFF_T4_MULTI_MM:
    case FLT_TYPE_TIFF_T4_MULTI_II:
        coding.bMultipage = true;
        [[fallthrough]];
    case FLT_TYPE_TIFF_T4_MM:
    case FLT_TYPE_TIFF_T4_II:
        coding.nCompression = kTiffT4;
        break;
    case FLT_TYPE_TIFF_HUFFMAN_MULTI_MM:
    case FLT_TYPE_TIFF_HUFFMAN_MULTI_II:
        coding.bMultipage = true;
        [[fallthrough]];
    case FLT_TYPE_TIFF_HUFFMAN_MM:
    case FLT_TYPE_TIFF_HUFFMAN_II:
        coding.nCompression = kTiffModifiedHuffman;
        break;
    case FLT_TYPE_TIFF_JPEG_MULTI_MM:
    case FLT_TYPE_TIFF_JPEG_MULTI_II:
        coding.bMultipage = true;
        [[fallthrough]];
    case FLT_TYPE_TIFF_JPEG_MM:
    case FLT_TYPE_TIFF_JPEG_II:
        coding.nCompression = kTiffJpeg;
        break;
    default:
        throw CFilterError(FLT_ERR_PARAM);
    }
    return coding;
}

TiffPageKind TiffKindOf(const FilterFileInfo& info, const TiffCoding& coding) {
    if (info.bitsPerPixel == 1) {
        return TiffPageKind::bilevel;
    }
    if (info.bitsPerPixel == 24) {
        return TiffPageKind::colour;
    }
    // Without JPEG, a grey page is stored with no map, so the indexes must themselves be the grey
    // levels. A reversed ramp, where entry 0 is 255, thus makes a palette page; for JPEG it is
    // still grey, because the encoder looks the palette up. All 256 entries are compared, whatever
    // colorCount says.
    const bool bJpeg = coding.nCompression == kTiffJpeg;
    bool bGrey = true;
    for (int i = 0; i < 256 && bGrey; ++i) {
        const FilterRgbQuad& color = info.palette[i];
        bGrey = color.red == color.green && color.green == color.blue && (bJpeg || color.red == i);
    }
    if (bGrey) {
        return TiffPageKind::grey;
    }
    // The JPEG page has no colour map, so a coloured palette is written as full colour.
    return bJpeg ? TiffPageKind::colour : TiffPageKind::palette;
}

// The data area's file offset follows from the number of entries, so the entries are planned
// first, then the area is built, and the offsets are filled in last.
TiffDirectoryBytes BuildTiffDirectory(const FilterFileInfo& record, const TiffPageFacts& facts,
                                      uint32_t nDirectoryAt, uint32_t nNext) {
    const bool bBig = facts.coding.bBigEndian;
    const std::vector<PlannedEntry> entries = PlanEntries(record, facts);
    // A 2-byte count, 12 bytes per entry and the 4-byte offset of the next directory. An
    // uncompressed grey page has 19 entries, which makes 2 + 228 + 4 = 234 bytes.
    const size_t nDirectoryBytes = 2 + 12 * entries.size() + 4;
    const auto nDataBase = static_cast<uint32_t>(nDirectoryAt + nDirectoryBytes);
    const DataArea area = BuildDataArea(record, facts, nDataBase);
    TiffDirectoryBytes out;
    out.bytes.assign(nDirectoryBytes, 0);
    uint8_t* p = out.bytes.data();
    StoreTiff16(p, static_cast<uint16_t>(entries.size()), bBig);
    for (size_t i = 0; i < entries.size(); ++i) {
        const PlannedEntry& entry = entries[i];
        uint8_t* pEntry = p + 2 + 12 * i;
        StoreTiff16(pEntry, entry.nTag, bBig);
        StoreTiff16(pEntry + 2, entry.nType, bBig);
        StoreTiff32(pEntry + 4, entry.nCount, bBig);
        if (entry.nBlock >= 0) {
            StoreTiff32(pEntry + 8, nDataBase + area.at[entry.nBlock], bBig);
        } else if (entry.nType == tiffShort) {
            // A SHORT sits at the start of the 4-byte value field in either byte order: a
            // big-endian 1 is 0, 1, 0, 0. Storing it as a 32-bit number would put it in the wrong
            // half.
            StoreTiff16(pEntry + 8, static_cast<uint16_t>(entry.nValue), bBig);
            StoreTiff16(pEntry + 10, static_cast<uint16_t>(entry.nSecond), bBig);
        } else {
            StoreTiff32(pEntry + 8, entry.nValue, bBig);
        }
        if (entry.nTag == 297) {
            // The second SHORT of the value field, 10 bytes into the entry.
            out.pageTotalAt = static_cast<uint32_t>(nDirectoryAt + 2 + 12 * i + 10);
        }
    }
    out.nNextFieldAt = static_cast<uint32_t>(nDirectoryAt + nDirectoryBytes - 4);
    StoreTiff32(p + nDirectoryBytes - 4, nNext, bBig);
    out.bytes.insert(out.bytes.end(), area.bytes.begin(), area.bytes.end());
    return out;
}

// Builds a directory from a blank record and measures it, so the size follows any change to the
// layout. An uncompressed grey page gives 234 bytes of directory and 112 of data area, 346 in all.
uint32_t TiffDirectorySize(TiffPageKind kind, const TiffCoding& coding) {
    const FilterFileInfo blank{};
    TiffPageFacts facts;
    facts.kind = kind;
    facts.coding = coding;
    if (coding.nCompression == kTiffJpeg) {
        // The header's contents do not matter here, but its length does: it is part of the data
        // area, and PlanEntries subtracts the scan's place from it.
        facts.interchange.resize(kind == TiffPageKind::colour ? kColourJfifHeaderSize : kGreyJfifHeaderSize);
    }
    return static_cast<uint32_t>(BuildTiffDirectory(blank, facts, 0, 0).bytes.size());
}
