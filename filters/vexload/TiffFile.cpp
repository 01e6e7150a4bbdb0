/*
 * Decodes one TIFF image, uncompressed or packed with LZW, PackBits or a fax coding, into a bitmap
 * block. Decode reads the header, which settles the byte order for all later values, then gathers
 * the directory's fields, checks them, allocates the block and fills in the palette and the
 * strips. The order matters: ChooseCoding needs the depth and width, ReadStrips rejects empty
 * images before the allocation, and the palette and rows need the allocated block. File offsets
 * are counted from m_nBase, which is not zero when a foreign header precedes the TIFF data.
 */
#include "filters/vexload/TiffFile.h"

#include "filters/vexload/FaxDecoder.h"
#include "platform/file/BufferedFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kPrefixBytes = 128; // some files carry a header of their own in front
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint32_t kMaxStrips = 4096;
constexpr int kLzwClear = 256;
constexpr int kLzwEnd = 257;
constexpr int kLzwFirstFree = 258;
constexpr int kLzwCodes = 4096;
constexpr uint16_t kCompressionNone = 1;
constexpr uint16_t kCompressionLzw = 5;
constexpr uint16_t kCompressionPackBits = 32773;
constexpr uint16_t kCompressionModifiedHuffman = 2;
constexpr uint16_t kCompressionT4 = 3;
constexpr uint16_t kCompressionT6 = 4;
constexpr uint32_t kMaxT6Width = 8192;

// Tags whose value must be exactly one of these.
struct CFixedTag {
    uint16_t nTag;
    uint32_t nRequired;
};
constexpr CFixedTag kFixedTags[] = {{254, 0}, {255, 1}, {266, 1}, {284, 1}};

} // namespace

// Defined here, where CFaxDecoder is a complete type, as destroying the decoder held by m_pFax
// requires.
CTiffFile::CTiffFile() = default;
CTiffFile::~CTiffFile() = default;

uint16_t CTiffFile::U16(const uint8_t* p) const {
    return static_cast<uint16_t>(m_bBigEndian ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
}

uint32_t CTiffFile::U32(const uint8_t* p) const {
    return m_bBigEndian ? (static_cast<uint32_t>(U16(p)) << 16) | U16(p + 2)
                        : U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16);
}

// Reads a single value stored in the field itself. A SHORT fills the first two of the four bytes
// in either byte order: big-endian 01 00 00 00 is 256 as a SHORT but 16777216 as a LONG. Types
// other than SHORT and LONG give their first byte.
uint32_t CTiffFile::Value(const CField& field) const {
    return field.nType == kTypeShort  ? U16(field.value)
           : field.nType == kTypeLong ? U32(field.value)
                                      : field.value[0];
}

// Moves the file position, so code that reads on sequentially must not call this in between. A
// partial read counts as failure.
bool CTiffFile::ReadAt(uint64_t nOffset, void* pBuf, size_t nCount) {
    m_pFile->Seek(static_cast<int64_t>(nOffset), CBufferedFile::begin);
    return m_pFile->ReadBlock(pBuf, nCount) == nCount;
}

// Sets m_bBigEndian before the first U16, which depends on it. The offset in nDirectory is
// relative to nBase and is set only on success.
int CTiffFile::ReadHeader(uint64_t nBase, uint32_t& nDirectory) {
    uint8_t header[8];
    if (!ReadAt(nBase, header, sizeof header))
        return readFailed;
    if (header[0] == 'I' && header[1] == 'I')
        m_bBigEndian = false;
    else if (header[0] == 'M' && header[1] == 'M')
        m_bBigEndian = true;
    else
        return badValues;
    if (U16(header + 2) != 42)
        return notSupported;
    nDirectory = U32(header + 4);
    return ok;
}

int CTiffFile::ReadDirectory(uint32_t nDirectory) {
    uint8_t countBytes[2];
    if (!ReadAt(m_nBase + nDirectory, countBytes, 2))
        return readFailed;
    const uint16_t nEntries = U16(countBytes);
    if (nEntries == 0 || nEntries > 32767)
        return ok;
    m_compression.value[0] = m_predictor.value[0] = 1; // the defaults, as BYTE values
    m_compression.nType = m_predictor.nType = 1;
    // The entries follow the count directly and are read in sequence, so nothing in this loop may
    // move the file position. If a tag occurs twice, the later entry wins.
    for (uint16_t i = 0; i < nEntries; ++i) {
        uint8_t e[12];
        if (m_pFile->ReadBlock(e, sizeof e) != sizeof e)
            return readFailed;
        CField field;
        field.bPresent = true;
        field.nType = U16(e + 2);
        field.nCount = U32(e + 4);
        std::memcpy(field.value, e + 8, 4);
        const uint16_t nTag = U16(e);
        // Only tags that are present are checked; a file that leaves them out passes.
        for (const CFixedTag& fixed : kFixedTags)
            if (fixed.nTag == nTag && Value(field) != fixed.nRequired)
                return notSupported;
        switch (nTag) {
        case 256:
            m_width = field;
            break;
        case 257:
            m_height = field;
            break;
        case 258:
            m_bits = field;
            break;
        case 259:
            m_compression = field;
            break;
        case 262:
            m_photometric = field;
            break;
        case 273:
            // ReadStrips takes a single strip's offset straight from the field with U32, so
            // another type would be misread there.
            if (field.nType != kTypeLong)
                return notSupported;
            m_stripOffsets = field;
            break;
        case 277:
            m_samples = field;
            break;
        case 278:
            m_rowsPerStrip = field;
            break;
        case 279:
            m_byteCounts = field;
            break;
        case 292:
            m_t4 = field;
            break;
        case 293:
            m_t6 = field;
            break;
        case 317:
            m_predictor = field;
            break;
        case 320:
            m_colorMap = field;
            break;
        default:
            break;
        }
    }
    return ok;
}

// Values that fit into four bytes stand in the field itself, longer arrays at the offset it holds:
// two SHORTs are inline, three take 6 bytes elsewhere. The vector is sized from the file's own
// count, so ReadStrips limits that count before it calls this.
int CTiffFile::ReadArray(const CField& field, std::vector<uint32_t>& values) {
    const size_t nSize = field.nType == kTypeShort ? 2 : 4;
    values.assign(field.nCount, 0);
    if (field.nCount * nSize <= 4) {
        for (uint32_t i = 0; i < field.nCount; ++i)
            values[i] = nSize == 2 ? U16(field.value + 2 * i) : U32(field.value);
        return ok;
    }
    std::vector<uint8_t> bytes(field.nCount * nSize);
    if (!ReadAt(m_nBase + U32(field.value), bytes.data(), bytes.size()))
        return readFailed;
    for (uint32_t i = 0; i < field.nCount; ++i)
        values[i] = nSize == 2 ? U16(&bytes[2 * i]) : U32(&bytes[4 * i]);
    return ok;
}

int CTiffFile::ReadColorTable() {
    const uint16_t nPhotometric = static_cast<uint16_t>(Value(m_photometric));
    const int b = m_nEntries - 1;
    switch (nPhotometric) {
    case 0:
    case 1:
        for (int i = 0; i < m_nEntries && b > 0; ++i) {
            // Spreads the entries evenly over 0 to 255, rounded to nearest, and downwards for
            // photometric 0. With 16 entries, entry 1 is (255 + 7) / 15 = 17, or (3570 + 7) / 15 =
            // 238 when reversed. The loop's test of b keeps 24-bit images, which have no entries,
            // out of the division.
            const auto v = static_cast<uint8_t>((255 * (nPhotometric == 0 ? b - i : i) + b / 2) / b);
            m_block.SetColor(i, v, v, v);
        }
        return ok;
    case 2:
        return ok;
    case 3: {
        if (m_colorMap.nCount != 3u * static_cast<uint32_t>(m_nEntries))
            return badValues;
        // The map holds all reds, then all greens, then all blues, two bytes each. With 16
        // entries, the green of entry 1 is value 17, at bytes 34 and 35.
        std::vector<uint8_t> map(6 * static_cast<size_t>(m_nEntries));
        if (m_nEntries > 0 && !ReadAt(m_nBase + U32(m_colorMap.value), map.data(), map.size()))
            return readFailed;
        // The most significant byte of each 16-bit value.
        const size_t nHigh = m_bBigEndian ? 0 : 1;
        for (int i = 0; i < m_nEntries; ++i)
            m_block.SetColor(i, map[2 * static_cast<size_t>(i) + nHigh],
                             map[2 * static_cast<size_t>(m_nEntries + i) + nHigh],
                             map[2 * static_cast<size_t>(2 * m_nEntries + i) + nHigh]);
        return ok;
    }
    default:
        return notSupported;
    }
}

// Fills m_offsets and m_counts with one element per strip and sets m_nRowsPerStrip, on all of
// which DecodeStrip relies.
int CTiffFile::ReadStrips() {
    const uint32_t nStrips = m_stripOffsets.nCount;
    if (m_nWidth == 0 || m_nHeight == 0 || nStrips == 0)
        return badValues;
    // Comes before the ReadArray calls so that a huge count in the file cannot lead to a huge
    // allocation.
    if (nStrips > kMaxStrips)
        return notSupported;
    m_nRowsPerStrip = m_rowsPerStrip.bPresent ? Value(m_rowsPerStrip) : 0;
    // A single strip may lack its byte count and rows per strip: it then runs to the end of the
    // file and covers the full height. With several strips both are needed, as nothing else tells
    // where one ends.
    if (nStrips == 1) {
        m_offsets = {U32(m_stripOffsets.value)};
        if (m_byteCounts.bPresent && m_byteCounts.nCount != 1)
            return badValues;
        const uint64_t nLength = m_pFile->GetLength();
        const uint64_t nStart = m_nBase + m_offsets[0];
        m_counts = {m_byteCounts.bPresent ? Value(m_byteCounts)
                                          : static_cast<uint32_t>(nLength > nStart ? nLength - nStart : 0)};
        if (m_nRowsPerStrip == 0)
            m_nRowsPerStrip = m_nHeight;
        return ok;
    }
    if (m_byteCounts.nCount != nStrips || m_nRowsPerStrip == 0)
        return badValues;
    const int nResult = ReadArray(m_stripOffsets, m_offsets);
    return nResult != ok ? nResult : ReadArray(m_byteCounts, m_counts);
}

int CTiffFile::Decode(CBufferedFile& file) {
    m_pFile = &file;
    uint32_t nDirectory = 0;
    int nResult = ReadHeader(0, nDirectory);
    if (nResult == notSupported || nResult == badValues) {
        // When the second attempt fails too, the caller gets the first attempt's result. m_nBase
        // changes only once a header has been found behind the prefix.
        if (ReadHeader(kPrefixBytes, nDirectory) != ok)
            return nResult;
        m_nBase = kPrefixBytes;
    } else if (nResult != ok) {
        return nResult;
    }
    if ((nResult = ReadDirectory(nDirectory)) != ok)
        return nResult;
    const uint32_t nSamples = m_samples.bPresent ? Value(m_samples) : 1;
    if (m_bits.nCount > 1) {
        if (m_bits.nCount != 3 || nSamples != 3)
            return notSupported;
        // Three SHORTs take 6 bytes and so stand at an offset, not in the field. Depths of 8, 8
        // and 8 add up to 24.
        uint8_t three[6];
        if (!ReadAt(m_nBase + U32(m_bits.value), three, sizeof three))
            return readFailed;
        m_nBits = U16(three) + U16(three + 2) + U16(three + 4);
    } else {
        if (nSamples != 1)
            return notSupported;
        m_nBits = m_bits.bPresent ? static_cast<int>(Value(m_bits)) : 1;
    }
    if (m_nBits != 1 && m_nBits != 4 && m_nBits != 8 && m_nBits != 24)
        return notSupported;
    m_nWidth = Value(m_width);
    m_nHeight = Value(m_height);
    if ((nResult = ChooseCoding()) != ok)
        return nResult;
    if ((nResult = ReadStrips()) != ok)
        return nResult;
    m_nEntries = m_nBits <= 8 ? 1 << m_nBits : 0;
    if (m_nWidth > INT32_MAX || m_nHeight > INT32_MAX ||
        !m_block.Allocate(static_cast<int32_t>(m_nWidth), static_cast<int32_t>(m_nHeight), m_nBits,
                          m_nEntries))
        return noMemory;
    if ((nResult = ReadColorTable()) != ok)
        return nResult;
    for (size_t s = 0; s < m_offsets.size(); ++s)
        if ((nResult = DecodeStrip(s)) != ok)
            return nResult;
    // Differences run along a row within one channel, so they can be undone in the finished
    // bitmap, after the strips are joined and red and blue are swapped.
    if (Value(m_predictor) == 2 && (m_nBits == 8 || m_nBits == 24))
        UndoPredictor();
    return ok;
}

// Leaves m_pFax null for the codings that are not fax codings; DecodeStrip picks its decoder by
// that.
int CTiffFile::ChooseCoding() {
    const uint16_t nCompression = static_cast<uint16_t>(Value(m_compression));
    if (nCompression == kCompressionNone || nCompression == kCompressionLzw ||
        nCompression == kCompressionPackBits)
        return ok;
    if (nCompression != kCompressionModifiedHuffman && nCompression != kCompressionT4 &&
        nCompression != kCompressionT6)
        return notSupported;
    if (m_nBits != 1)
        return notSupported;
    CFaxDecoder::Coding coding = CFaxDecoder::Coding::modifiedHuffman;
    if (nCompression == kCompressionT4) {
        const uint32_t nOptions = m_t4.bPresent ? Value(m_t4) : 0;
        if (nOptions > 1)
            return notSupported;
        coding =
            nOptions == 1 ? CFaxDecoder::Coding::t4TwoDimensional : CFaxDecoder::Coding::t4OneDimensional;
    } else if (nCompression == kCompressionT6) {
        if ((m_t6.bPresent && Value(m_t6) != 0) || m_nWidth > kMaxT6Width)
            return notSupported;
        coding = CFaxDecoder::Coding::t6;
    }
    // One decoder serves all strips, because its reference row has to last from one strip to the
    // next.
    m_pFax = std::make_unique<CFaxDecoder>(coding, m_nWidth);
    return ok;
}

int CTiffFile::DecodeStrip(size_t nStrip) {
    const uint64_t nFirstRow = nStrip * static_cast<uint64_t>(m_nRowsPerStrip);
    // Strips that begin below the image are ignored, and the last one is cut at the image's
    // height: with 20 rows at 8 per strip, the third covers rows 16 to 19 and a fourth is passed
    // over.
    if (nFirstRow >= m_nHeight)
        return ok;
    const auto nRowEnd = static_cast<int32_t>(std::min<uint64_t>(nFirstRow + m_nRowsPerStrip, m_nHeight));
    m_nRow = static_cast<int32_t>(nFirstRow);
    const uint64_t nStart = m_nBase + m_offsets[nStrip];
    const uint16_t nCompression = static_cast<uint16_t>(Value(m_compression));
    if (nCompression == kCompressionNone) {
        // Rows are padded to whole bytes: 5 pixels of 4 bits take (20 + 7) / 8 = 3 bytes. They
        // follow each other without gaps, so one seek serves the strip and each row is read
        // straight into the bitmap. The strip's byte count is not used here.
        const size_t nPacked = (static_cast<size_t>(m_nBits) * m_nWidth + 7) / 8;
        m_pFile->Seek(static_cast<int64_t>(nStart), CBufferedFile::begin);
        for (int32_t r = m_nRow; r < nRowEnd; ++r) {
            uint8_t* pRow = m_block.RowFromTop(r);
            if (m_pFile->ReadBlock(pRow, nPacked) != nPacked)
                return readFailed;
            // The file has red first, the bitmap blue first.
            if (m_nBits == 24)
                for (uint32_t x = 0; x < m_nWidth; ++x)
                    std::swap(pRow[3 * static_cast<size_t>(x)], pRow[3 * static_cast<size_t>(x) + 2]);
        }
        return ok;
    }
    // The strip's bytes, as far as the file holds them, decoded into its packed rows; what the
    // data do not reach stays zero, and what runs past the rows is dropped.
    const uint64_t nLength = m_pFile->GetLength();
    const uint64_t nAvailable = nStart < nLength ? nLength - nStart : 0;
    std::vector<uint8_t> data(static_cast<size_t>(std::min<uint64_t>(m_counts[nStrip], nAvailable)));
    if (!data.empty() && !ReadAt(nStart, data.data(), data.size()))
        return readFailed;
    const size_t nRowBytes = (static_cast<size_t>(m_nBits) * m_nWidth + 7) / 8;
    std::vector<uint8_t> rows(nRowBytes * static_cast<size_t>(nRowEnd - m_nRow), 0);
    const int nResult = m_pFax                            ? m_pFax->DecodeStrip(data, rows, nRowBytes)
                        : nCompression == kCompressionLzw ? DecodeLzw(data, rows)
                                                          : DecodePackBits(data, rows);
    // The rows are copied before the result is passed on, so a strip that fails midway still
    // leaves what it decoded in the block.
    for (int32_t r = m_nRow; r < nRowEnd; ++r) {
        const uint8_t* pFrom = rows.data() + static_cast<size_t>(r - m_nRow) * nRowBytes;
        uint8_t* pTo = m_block.RowFromTop(r);
        std::memcpy(pTo, pFrom, nRowBytes);
        if (m_nBits == 24)
            for (size_t i = 0; i + 2 < nRowBytes; i += 3)
                std::swap(pTo[i], pTo[i + 2]);
    }
    return nResult;
}

// A count byte below 128 announces n + 1 literal bytes, one above 128 a byte repeated 257 - n
// times, and 128 itself does nothing. So 2 copies three bytes and 254 repeats the next byte three
// times.
int CTiffFile::DecodePackBits(const std::vector<uint8_t>& data, std::vector<uint8_t>& rows) {
    size_t i = 0, nOut = 0;
    while (i < data.size() && nOut < rows.size()) {
        const uint8_t n = data[i++];
        if (n < 128) {
            const size_t nCopy = std::min({size_t{n} + 1, data.size() - i, rows.size() - nOut});
            std::memcpy(rows.data() + nOut, data.data() + i, nCopy);
            // Advances by the full count even if the copy was cut short; the data or the rows are
            // then used up, and the loop ends.
            i += size_t{n} + 1;
            nOut += nCopy;
        } else if (n > 128 && i < data.size()) {
            const size_t nRepeat = std::min<size_t>(257 - n, rows.size() - nOut);
            std::memset(rows.data() + nOut, data[i++], nRepeat);
            nOut += nRepeat;
        }
    }
    return ok;
}

// Each entry is its prefix's string plus one suffix byte. The first byte and the length are stored
// as well, so that a new entry needs no walk along the chain and write knows where the string
// ends. The tables start afresh for each strip.
int CTiffFile::DecodeLzw(const std::vector<uint8_t>& data, std::vector<uint8_t>& rows) {
    m_prefix.assign(kLzwCodes, 0);
    m_suffix.assign(kLzwCodes, 0);
    m_first.assign(kLzwCodes, 0);
    m_length.assign(kLzwCodes, 1);
    for (int i = 0; i < 256; ++i)
        m_suffix[static_cast<size_t>(i)] = m_first[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // Codes come most significant bit first through a small accumulator.
    uint32_t nAccumulator = 0;
    int nHeld = 0;
    size_t nAt = 0, nOut = 0;
    const size_t nRoom = rows.size();
    int nWidth = 9, nNext = kLzwFirstFree, nPrevious = -1;
    // Writes a code's string from its end backwards; the bytes past the rows are dropped.
    const auto write = [&](int nCode) {
        const size_t nLength = m_length[static_cast<size_t>(nCode)];
        size_t p = nOut + nLength;
        while (p > nOut) {
            if (--p < nRoom)
                rows[p] = m_suffix[static_cast<size_t>(nCode)];
            nCode = m_prefix[static_cast<size_t>(nCode)];
        }
        nOut += nLength;
    };
    while (nOut < nRoom) {
        // Fewer than 12 bits are held before a byte is added, so at most 19 are needed at once.
        // Older bits drop out at the top or are masked off.
        while (nHeld < nWidth && nAt < data.size()) {
            nAccumulator = (nAccumulator << 8) | data[nAt++];
            nHeld += 8;
        }
        if (nHeld < nWidth)
            return ok;
        nHeld -= nWidth;
        const int nCode = static_cast<int>((nAccumulator >> nHeld) & ((1u << nWidth) - 1));
        if (nCode == kLzwEnd)
            return ok;
        if (nCode == kLzwClear) {
            nWidth = 9;
            nNext = kLzwFirstFree;
            nPrevious = -1;
            continue;
        }
        // After a clear code, and at the start of the strip, there is no previous string to
        // extend, so only a plain byte value is valid.
        if (nPrevious < 0) {
            if (nCode > 255)
                return readFailed;
            write(nCode);
            nPrevious = nCode;
            continue;
        }
        // A code may be at most the entry about to be made, and that one only while the table has
        // room; anything higher has no string.
        if (nCode > nNext || (nCode == nNext && nNext >= kLzwCodes))
            return readFailed;
        const bool bNew = nCode == nNext;
        const size_t p = static_cast<size_t>(nPrevious), n = static_cast<size_t>(nNext);
        // The entry is made before the code is written because the code may be this entry. After
        // 65, code 258 is new and stands for 65, 65, so the two codes yield three bytes.
        if (nNext < kLzwCodes) {
            // The new entry: the previous string and the first byte of this one.
            m_prefix[n] = static_cast<uint16_t>(nPrevious);
            m_suffix[n] = bNew ? m_first[p] : m_first[static_cast<size_t>(nCode)];
            m_first[n] = m_first[p];
            m_length[n] = static_cast<uint16_t>(m_length[p] + 1);
            ++nNext;
            // The width grows one entry before the codes need it: to 10 bits when the next free
            // code is 511, not 512. The GIF decoder switches at 512, so the two rules cannot be
            // exchanged.
            if ((nNext == 511 || nNext == 1023 || nNext == 2047) && nWidth < 12)
                ++nWidth;
        }
        write(nCode);
        nPrevious = nCode;
    }
    return ok;
}

// Adds to each byte the one a pixel to its left, modulo 256, so a stored 10 after 250 becomes 4.
// It must run left to right, as each sum needs the restored neighbour; a row's first pixel is
// stored as it is.
void CTiffFile::UndoPredictor() {
    const size_t nStep = m_nBits == 24 ? 3 : 1;
    const size_t nBytes = nStep * m_nWidth;
    for (uint32_t y = 0; y < m_nHeight; ++y) {
        uint8_t* pRow = m_block.RowFromTop(static_cast<int32_t>(y));
        for (size_t i = nStep; i < nBytes; ++i)
            pRow[i] = static_cast<uint8_t>(pRow[i] + pRow[i - nStep]);
    }
}
