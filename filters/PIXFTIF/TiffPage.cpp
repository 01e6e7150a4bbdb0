/*
 * Turns one TIFF directory into a file record and a TiffPage that the row reader can work from.
 * ParseEntry goes through the entries and stores plain values at once, while values that depend on
 * other tags wait in TiffTags. After the last entry ParseTiffPage judges the combination, reads
 * the JPEG stream if there is one, and fills the palette. Strip offsets are not loaded here;
 * TiffStripOffset fetches them singly when asked. Unsupported or broken pages end in a
 * CFilterError with a result code.
 */
#include "filters/PIXFTIF/TiffPage.h"

#include "filters/PIXFTIF/TiffJpegStream.h"
#include "filters/frame/FilterError.h"
#include "filters/jpeg/JpegMarkerParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// At 24 bits a row of this width has 402,653,184 bits, which still fits 32-bit arithmetic.
constexpr uint32_t kWidestPage = uint32_t{1} << 24;

// Tag values that can be judged only once the whole directory is read. The initial values stand
// for absent tags, and the flags tell an absent tag from one whose value is 0.
struct TiffTags {
    uint32_t nBitsCount = 1;
    uint32_t nPhotometric = 0;
    bool bPhotometric = false;
    uint32_t nResolution = 0;
    // 2 means dots per inch, the TIFF default; a 3, for centimetres, is converted later.
    uint32_t nUnit = 2;
    TiffEntry colorMap;
    bool bColorMap = false;
    uint32_t nSamples = 1;
    bool bJpegProcess = false;
    TiffJpegTags jpeg;
};

// Clears the field first, so the rest of it is zero and a text that is too long is cut but still
// ends in NUL. nSize must be at least 1.
void CopyText(const std::string& strText, char* pField, size_t nSize) {
    std::memset(pField, 0, nSize);
    std::memcpy(pField, strText.data(), std::min(strText.size(), nSize - 1));
}

// Picks the record's type code from the compression and the byte order. LZW has an error code of
// its own, apart from that for unknown compressions.
int16_t TypeCodeOf(uint16_t nCompression, bool bBigEndian) {
    switch (nCompression) {
    case kTiffNone:
        return bBigEndian ? FLT_TYPE_TIFF_MM : FLT_TYPE_TIFF_II;
    case kTiffModifiedHuffman:
        return bBigEndian ? FLT_TYPE_TIFF_HUFFMAN_MM : FLT_TYPE_TIFF_HUFFMAN_II;
    case kTiffT4:
        return bBigEndian ? FLT_TYPE_TIFF_T4_MM : FLT_TYPE_TIFF_T4_II;
    case kTiffT6:
        return bBigEndian ? FLT_TYPE_TIFF_G4_MM : FLT_TYPE_TIFF_G4_II;
    case 5:
        throw CFilterError(FLT_ERR_LZW);
    case kTiffJpeg:
        return bBigEndian ? FLT_TYPE_TIFF_JPEG_MM : FLT_TYPE_TIFF_JPEG_II;
    case kTiffPackBits:
        return bBigEndian ? FLT_TYPE_TIFF_PACKBITS_MM : FLT_TYPE_TIFF_PACKBITS_II;
    default:
        throw CFilterError(FLT_ERR_FORMAT);
    }
}

// The multipage variant of a single-page type code.
int16_t MultipageCode(int16_t nTypeCode) {
    // The subtraction keeps the byte order, which relies on the MM and II codes lying equally far
    // apart in the single-page and multipage pairs. The third group relies on its multipage codes
    // being 2 above the single ones.
    switch (nTypeCode) {
    case FLT_TYPE_TIFF_MM:
    case FLT_TYPE_TIFF_II:
        return static_cast<int16_t>(nTypeCode - FLT_TYPE_TIFF_MM + FLT_TYPE_TIFF_MULTI_MM);
    case FLT_TYPE_TIFF_G4_MM:
    case FLT_TYPE_TIFF_G4_II:
        return static_cast<int16_t>(nTypeCode - FLT_TYPE_TIFF_G4_MM + FLT_TYPE_TIFF_G4_MULTI_MM);
    case FLT_TYPE_TIFF_PACKBITS_MM:
    case FLT_TYPE_TIFF_PACKBITS_II:
    case FLT_TYPE_TIFF_T4_MM:
    case FLT_TYPE_TIFF_T4_II:
    case FLT_TYPE_TIFF_HUFFMAN_MM:
    case FLT_TYPE_TIFF_HUFFMAN_II:
    case FLT_TYPE_TIFF_JPEG_MM:
    case FLT_TYPE_TIFF_JPEG_II:
        return static_cast<int16_t>(nTypeCode + 2);
    default:
        return nTypeCode;
    }
}

// One value must be 1 or 8 bits; three or four values must all be 8 and give 24 or 32. The 32
// passes here and is refused by the depth check in ParseTiffPage.
void ParseBitsPerSample(const CTiffFile& file, const TiffEntry& entry, FilterFileInfo& info) {
    if (entry.nCount == 1) {
        const uint32_t nBits = file.Value(entry);
        FilterRequire(nBits == 1 || nBits == 8, FLT_ERR_UNSUPPORTED);
        info.bitsPerPixel = static_cast<uint16_t>(nBits);
        return;
    }
    FilterRequire(entry.nCount == 3 || entry.nCount == 4, FLT_ERR_UNSUPPORTED);
    for (uint32_t i = 0; i < entry.nCount; ++i) {
        FilterRequire(file.Value(entry, i) == 8, FLT_ERR_UNSUPPORTED);
    }
    info.bitsPerPixel = static_cast<uint16_t>(8 * entry.nCount);
}

// Files one entry under its tag number. Unknown tags are passed over, and when a tag is repeated
// the later entry replaces the earlier one.
void ParseEntry(const CTiffFile& file, const TiffEntry& entry, FilterFileInfo& info, TiffPage& page,
                TiffTags& tags) {
    switch (entry.nTag) {
    case 256:
        info.width = file.Value(entry);
        break;
    case 257:
        info.height = file.Value(entry);
        break;
    case 258:
        ParseBitsPerSample(file, entry, info);
        break;
    case 259:
        page.nCompression = static_cast<uint16_t>(file.Value(entry));
        // Runs only when the tag is present; without it the type code that came in with the record
        // stays.
        info.typeCode = TypeCodeOf(page.nCompression, file.IsBigEndian());
        break;
    case 262:
        tags.nPhotometric = file.Value(entry);
        tags.bPhotometric = true;
        break;
    case 266: {
        const uint32_t nFillOrder = file.Value(entry);
        FilterRequire(nFillOrder == 1 || nFillOrder == 2, FLT_ERR_FORMAT);
        page.bReversedBits = nFillOrder == 2;
        break;
    }
    case 271:
        // Both calls get the size of the field, so Text returns at most one character less and
        // leaves room for the NUL.
        CopyText(file.Text(entry, sizeof info.make), info.make, sizeof info.make);
        break;
    case 272:
        CopyText(file.Text(entry, sizeof info.model), info.model, sizeof info.model);
        break;
    case 305:
        CopyText(file.Text(entry, sizeof info.software), info.software, sizeof info.software);
        break;
    case 273:
        // Only the entry is kept; its offsets are read strip by strip in TiffStripOffset.
        page.stripOffsets = entry;
        page.bHasStrips = true;
        break;
    case 278:
        page.nRowsPerStrip = file.Value(entry);
        break;
    case 282:
        tags.nResolution = file.Value(entry);
        break;
    case 284:
        // 1 means that the samples of a pixel lie together; separate colour planes are refused.
        FilterRequire(file.Value(entry) == 1, FLT_ERR_UNSUPPORTED);
        break;
    case 292: {
        const uint32_t nOptions = file.Value(entry);
        // Fill bits before an EOL (bit 2) need no flag: the decoder passes zero bits up to each EOL.
        FilterRequire((nOptions & 1) == 0, FLT_ERR_T4_2D);
        break;
    }
    case 296:
        tags.nUnit = file.Value(entry);
        break;
    case 320:
        tags.colorMap = entry;
        tags.bColorMap = true;
        break;
    case 322:
    case 323:
    case 324:
    case 325:
        // One tile tag is enough to refuse the page, as only strips are read.
        throw CFilterError(FLT_ERR_TILED);
    case 277:
        tags.nSamples = file.Value(entry);
        break;
    case 512:
        FilterRequire(entry.nCount == 1, FLT_ERR_UNSUPPORTED);
        tags.bJpegProcess = true;
        break;
    case 513:
        tags.jpeg.interchange = entry;
        break;
    case 515:
        tags.jpeg.restartInterval = entry;
        break;
    case 519:
        tags.jpeg.quantisation = entry;
        break;
    case 520:
        tags.jpeg.dcTables = entry;
        break;
    case 521:
        tags.jpeg.acTables = entry;
        break;
    default:
        break;
    }
}

// Runs after all entries, as the tag may be absent: then the record keeps the polarity it came
// with. For 0, white is zero and the polarity is 1; for 1, black is zero and the page is marked
// for inversion.
void ApplyPhotometric(const TiffTags& tags, FilterFileInfo& info, TiffPage& page) {
    if (!tags.bPhotometric) {
        return;
    }
    switch (tags.nPhotometric) {
    case 0:
        info.polarity = 1;
        break;
    case 1:
        info.polarity = 0;
        page.bInvert = true;
        break;
    case 2:
    case 3:
    case 6:
        info.polarity = 0;
        break;
    default:
        throw CFilterError(FLT_ERR_UNSUPPORTED);
    }
}

// A JPEG page names its process; its samples are one grey or three colour components of 8 bits, the
// colour ones as RGB or YCbCr.
void CheckJpegDirectory(const TiffTags& tags, const FilterFileInfo& info) {
    FilterRequire(tags.bJpegProcess, FLT_ERR_FORMAT);
    // An absent sample count stands as 1, so a colour page has to state its 3 samples.
    const bool bGrey = tags.nSamples == 1 && info.bitsPerPixel == 8;
    const bool bColour = tags.nSamples == 3 && info.bitsPerPixel == 24 &&
                         (!tags.bPhotometric || tags.nPhotometric == 2 || tags.nPhotometric == 6);
    FilterRequire(bGrey || bColour, FLT_ERR_UNSUPPORTED);
}

void FillPalette(const CTiffFile& file, const TiffTags& tags, FilterFileInfo& info) {
    if (!tags.bColorMap) {
        for (int i = 0; i < 256; ++i) {
            // With polarity 1 the ramp runs backwards: entry 0 is 255, white, and entry 255 is 0.
            const auto nGrey = static_cast<uint8_t>(info.polarity == 1 ? 255 - i : i);
            info.palette[i] = FilterRgbQuad{nGrey, nGrey, nGrey, 0};
        }
        return;
    }
    // At most 768 values, so at most 256 colours, which keeps the index below within the palette.
    FilterRequire(tags.colorMap.nCount < 769, FLT_ERR_UNSUPPORTED);
    FilterRequire(tags.colorMap.nCount % 3 == 0, FLT_ERR_FORMAT);
    // The map holds all reds, then all greens, then all blues. With 256 colours, the green of
    // entry 10 is value 256 + 10 = 266.
    const uint32_t nEntries = tags.colorMap.nCount / 3;
    for (uint32_t i = 0; i < nEntries; ++i) {
        const auto high = [&](uint32_t nPlane) {
            // Map values have 16 bits and the palette 8, so the high byte is kept: 0xABCD becomes
            // 0xAB.
            return static_cast<uint8_t>(file.Value(tags.colorMap, nPlane * nEntries + i) >> 8);
        };
        info.palette[i] = FilterRgbQuad{high(2), high(1), high(0), 0};
    }
}

} // namespace

// The order of the steps matters: the polarity must be known before the palette is filled, and the
// JPEG stream may replace the size, depth and resolution that the directory gave.
TiffPage ParseTiffPage(const CTiffFile& file, uint64_t nDirectory, uint16_t nPageCount,
                       FilterFileInfo& info) {
    TiffPage page;
    TiffTags tags;
    const uint16_t nEntries = file.U16(nDirectory);
    for (uint32_t i = 0; i < nEntries; ++i) {
        // A directory is a 2-byte count followed by entries of 12 bytes, so entry 3 starts at
        // nDirectory + 38.
        ParseEntry(file, file.Entry(nDirectory + 2 + 12 * uint64_t{i}), info, page, tags);
    }
    ApplyPhotometric(tags, info, page);
    FilterRequire(info.width != 0 && info.height != 0, FLT_ERR_FORMAT);
    FilterRequire(info.bitsPerPixel == 1 || info.bitsPerPixel == 8 || info.bitsPerPixel == 24,
                  FLT_ERR_UNSUPPORTED);
    // Row sizes and the coder's lists are computed from the width, which must stay far from overflow.
    FilterRequire(info.width <= kWidestPage, FLT_ERR_UNSUPPORTED);
    // The CCITT codings describe black and white runs, so they fit one-bit pages only.
    FilterRequire(!IsCcitt(page.nCompression) || info.bitsPerPixel == 1, FLT_ERR_UNSUPPORTED);
    // An inch is 2.54 cm, so 118 dots per centimetre give 118 * 254 / 100 = 299. The product is
    // taken in 64 bits, as a large resolution would overflow 32.
    const uint64_t nDpi = tags.nUnit == 3 ? uint64_t{tags.nResolution} * 254 / 100 : tags.nResolution;
    info.dpi = static_cast<int16_t>(std::min<uint64_t>(nDpi, INT16_MAX));
    if (page.nCompression == kTiffJpeg) {
        CheckJpegDirectory(tags, info);
        // Comes after the directory's resolution is stored, so that a density in the stream can
        // replace it.
        page.jpegFrame = ReadTiffJpegStream(file, tags.jpeg, info);
        // Decoding starts after the stream's scan header, which the first of several strips repeats.
        if (page.bHasStrips && page.stripOffsets.nCount > 1) {
            JpegScanDataStart(file.Descriptor(), TiffStripOffset(file, page, 0), page.jpegFrame, true);
        }
    }
    if (info.bitsPerPixel == 8) {
        const bool bByteCoded = page.nCompression == kTiffNone || page.nCompression == kTiffPackBits ||
                                page.nCompression == kTiffJpeg;
        FilterRequire(bByteCoded, FLT_ERR_FORMAT);
        FillPalette(file, tags, info);
    }
    // 0xFFFFFFFF is the TIFF default for a single strip. Both values become the page height, which
    // is final only now that a JPEG stream may have changed it.
    if (page.nRowsPerStrip == 0 || page.nRowsPerStrip == 0xFFFFFFFF) {
        page.nRowsPerStrip = info.height;
    }
    info.pageCount = nPageCount;
    // The type code set from the compression is for a single page; only now is it moved to its
    // multipage twin.
    if (nPageCount > 1) {
        info.typeCode = MultipageCode(info.typeCode);
    }
    return page;
}

// Reads one offset from the file on each call. A strip number beyond the entry's count, or a page
// without strips, gives FLT_ERR_FORMAT.
uint32_t TiffStripOffset(const CTiffFile& file, const TiffPage& page, uint32_t nStrip) {
    const TiffEntry& offsets = page.stripOffsets;
    FilterRequire(page.bHasStrips && nStrip < offsets.nCount, FLT_ERR_FORMAT);
    FilterRequire(offsets.nType == tiffShort || offsets.nType == tiffLong, FLT_ERR_FORMAT);
    if (offsets.nType == tiffShort) {
        uint16_t nOffset = 0;
        // The form of U16 that returns a bool is used here, so that a failed read gives
        // FLT_ERR_READ; the other form would raise FLT_ERR_FORMAT.
        FilterRequire(file.U16(offsets.nValueAt + 2 * uint64_t{nStrip}, nOffset), FLT_ERR_READ);
        return nOffset;
    }
    uint32_t nOffset = 0;
    FilterRequire(file.U32(offsets.nValueAt + 4 * uint64_t{nStrip}, nOffset), FLT_ERR_READ);
    return nOffset;
}
