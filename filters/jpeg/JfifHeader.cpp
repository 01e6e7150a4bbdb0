/*
 * Builds a baseline JPEG header in memory and, separately, works out where its parts lie.
 * BuildJfifHeader appends segment after segment to one byte vector, while JfifLayoutOf goes
 * through the same sequence with sizes alone. The two have to be changed together: a segment
 * added, resized or moved in one puts the other's offsets wrong. Colour adds a second table of
 * each kind and two more components.
 */
#include "filters/jpeg/JfifHeader.h"

#include "filters/jpeg/JpegTables.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr uint32_t kCommentTextAt = 24;       // SOI, APP0, COM marker and length
constexpr uint32_t kFirstTableAt = 120;       // behind the comment's 96 bytes of text
constexpr uint32_t kQuantisationSegment = 69; // marker, length, id, 64 values
constexpr uint32_t kTableBehindMarker = 5;    // marker, length, id (or class and id)

uint32_t HuffmanSegmentSize(const JpegHuffmanSpec& spec) {
    return kTableBehindMarker + 16 + spec.nSymbols;
}

class CHeader {
public:
    void Bytes(std::initializer_list<uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes); }
    // High byte first, as JPEG wants it. Only the low 16 bits are kept, so rows and width have to
    // be within kJpegSizeLimit.
    void U16(uint32_t nValue) { Bytes({static_cast<uint8_t>(nValue >> 8), static_cast<uint8_t>(nValue)}); }
    // A text field of nSize bytes: at most nSize - 1 characters, the rest zero.
    void Text(const char* pszText, size_t nSize) {
        // Stopping at nSize - 1 leaves room for at least one zero, and a text without a terminator
        // isn't read past its field.
        const size_t nLength = strnlen(pszText, nSize - 1);
        m_bytes.insert(m_bytes.end(), pszText, pszText + nLength);
        m_bytes.insert(m_bytes.end(), nSize - nLength, 0);
    }
    void Quantisation(uint8_t nId, const std::array<uint8_t, 64>& table) {
        Bytes({0xFF, 0xDB});
        // The length counts itself, the id and the values but not the marker: 2 + 1 + 64.
        U16(67);
        Bytes({nId});
        // The table comes in natural order, while the segment stores it in zigzag order.
        for (const uint8_t nNatural : kZigzagToNatural) {
            Bytes({table[nNatural]});
        }
    }
    void Huffman(uint8_t nClassAndId, const JpegHuffmanSpec& spec) {
        Bytes({0xFF, 0xC4});
        U16(2 + 1 + 16 + spec.nSymbols);
        Bytes({nClassAndId});
        m_bytes.insert(m_bytes.end(), spec.counts.begin(), spec.counts.end());
        m_bytes.insert(m_bytes.end(), spec.pSymbols, spec.pSymbols + spec.nSymbols);
    }
    std::vector<uint8_t> m_bytes;
};

} // namespace

std::vector<uint8_t> BuildJfifHeader(const FilterFileInfo& record, uint32_t nRows, bool bColour,
                                     const std::array<uint8_t, 64>& luminance,
                                     const std::array<uint8_t, 64>& chrominance) {
    CHeader header;
    header.Bytes({0xFF, 0xD8, 0xFF, 0xE0});
    header.U16(16);
    // The name with its zero, version 1.02, and unit 1 for dots per inch.
    header.Bytes({'J', 'F', 'I', 'F', 0, 1, 2, 1});
    header.U16(static_cast<uint16_t>(record.dpi));
    header.U16(static_cast<uint16_t>(record.dpi));
    header.Bytes({0, 0, 0xFF, 0xFE});
    // 2 for the length itself and 96 for the texts, so the record's three fields have to add up to
    // 96 bytes.
    header.U16(98);
    header.Text(record.make, sizeof record.make);
    header.Text(record.model, sizeof record.model);
    header.Text(record.software, sizeof record.software);
    header.Quantisation(0, luminance);
    if (bColour) {
        header.Quantisation(1, chrominance);
    }
    header.Huffman(0x00, kLuminanceDc);
    if (bColour) {
        header.Huffman(0x01, kChrominanceDc);
    }
    header.Huffman(0x10, kLuminanceAc);
    if (bColour) {
        header.Huffman(0x11, kChrominanceAc);
    }
    const uint8_t nComponents = bColour ? 3 : 1;
    header.Bytes({0xFF, 0xC0});
    header.U16(3u * nComponents + 8);
    header.Bytes({8});
    header.U16(nRows);
    header.U16(record.width);
    // 0x22 against 0x11 for the other two components halves the chrominance both ways, so a colour
    // MCU covers 16 x 16 pixels.
    header.Bytes({nComponents, 0, static_cast<uint8_t>(bColour ? 0x22 : 0x11), 0});
    if (bColour) {
        header.Bytes({1, 0x11, 1, 2, 0x11, 1});
    }
    header.Bytes({0xFF, 0xDA});
    header.U16(2u * nComponents + 6);
    header.Bytes({nComponents, 0, 0x00});
    if (bColour) {
        header.Bytes({1, 0x11, 2, 0x11});
    }
    header.Bytes({0, 63, 0});
    return header.m_bytes;
}

JfifHeaderLayout JfifLayoutOf(bool bColour) {
    JfifHeaderLayout layout{};
    layout.nMakeAt = kCommentTextAt;
    layout.nModelAt = kCommentTextAt + 16;
    layout.nSoftwareAt = kCommentTextAt + 32;
    uint32_t nAt = kFirstTableAt;
    // Places one or two segments and moves nAt behind them, so the calls have to follow the order
    // of the stream. For quantisation, nAt starts at 120: the first table lies at 125, the second,
    // in colour, at 120 + 69 + 5 = 194.
    const auto place = [&](std::array<uint32_t, 2>& slots, uint32_t nFirstSize, uint32_t nSecondSize) {
        slots[0] = nAt + kTableBehindMarker;
        nAt += nFirstSize;
        slots[1] = bColour ? nAt + kTableBehindMarker : slots[0];
        nAt += bColour ? nSecondSize : 0;
    };
    place(layout.quantisationAt, kQuantisationSegment, kQuantisationSegment);
    place(layout.dcTableAt, HuffmanSegmentSize(kLuminanceDc), HuffmanSegmentSize(kChrominanceDc));
    place(layout.acTableAt, HuffmanSegmentSize(kLuminanceAc), HuffmanSegmentSize(kChrominanceAc));
    const uint32_t nComponents = bColour ? 3 : 1;
    // SOF0 takes 2 + 8 + 3 = 13 bytes for grey and 19 for colour.
    layout.nScanAt = nAt + 2 + 8 + 3 * nComponents; // behind SOF0
    return layout;
}
