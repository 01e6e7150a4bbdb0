/*
 * Holds one packed bitmap in a byte block and gives pixel access to it. Attach checks an incoming
 * block and TakeOwn does not; both then refresh the cached width, height, depth and resolution,
 * from which bounds and strides are computed. Reading goes from GetPixel through PixelOfRow to
 * PaletteIndex, while lines and spans end in SetPixel, where clipping happens. Colours are passed
 * with red in the low byte, though the block stores blue first. Row numbers count from the bottom,
 * the public y from the top.
 */
#include "tracer/Dib.h"

#include "tracer/ByteArchive.h"
#include "tracer/DibHeader.h"
#include "tracer/LineWalk.h"

#include <cstring>
#include <new>

using namespace DibHeader;

void CDIB::Free() {
    m_block.clear();
    m_block.shrink_to_fit();
    m_nWidth = m_nHeight = m_nBitCount = m_nXPelsPerMeter = 0;
}

// Empties this image before copying, so src must be a different object.
bool CDIB::Copy(const CDIB& src) {
    Free();
    try {
        m_block = src.m_block;
    } catch (const std::bad_alloc&) {
        return false;
    }
    CacheFields();
    return true;
}

// The old image is gone even when the new block is rejected. The image size field is rewritten
// from the measured layout, so a zero or wrong value in the incoming header does not survive.
int CDIB::Attach(std::vector<uint8_t>& block) {
    Free();
    const auto layout = CheckHeldBlock(block);
    if (!layout)
        return attachRejected;
    SetU32(block.data(), kSizeImage, static_cast<uint32_t>(layout->nImageBytes));
    m_block = std::move(block);
    block.clear();
    CacheFields();
    return attachOk;
}

void CDIB::TakeOwn(std::vector<uint8_t>&& block) {
    m_block = std::move(block);
    CacheFields();
}

// Must run after each change of m_block, since bounds checks and strides use the cached values and
// not the header.
void CDIB::CacheFields() {
    if (m_block.empty()) {
        m_nWidth = m_nHeight = m_nBitCount = m_nXPelsPerMeter = 0;
        return;
    }
    m_nWidth = static_cast<int32_t>(HeaderU32(kWidth));
    m_nHeight = static_cast<int32_t>(HeaderU32(kHeight));
    m_nBitCount = GetU16(m_block.data(), kBitCount);
    m_nXPelsPerMeter = static_cast<int32_t>(HeaderU32(kXPelsPerMeter));
}

uint32_t CDIB::HeaderU32(size_t nOffset) const {
    return GetU32(m_block.data(), nOffset);
}

void CDIB::SetHeaderU32(size_t nOffset, uint32_t v) {
    SetU32(m_block.data(), nOffset, v);
}

int32_t CDIB::PaletteSize() const {
    if (m_block.empty())
        return 0;
    return static_cast<int32_t>(DibHeader::PaletteSize(m_block.data()));
}

void CDIB::Store(CByteWriter& out) const {
    out.PutI32(m_nWidth);
    out.PutI32(m_nHeight);
    out.PutI32(GetSize());
    out.PutBytes(m_block);
}

void CDIB::Load(CByteReader& in) {
    Free();
    in.GetI32(); // width and height come again with the header
    in.GetI32();
    const int32_t nSize = in.GetI32();
    // The stored size is compared with the bytes left before the block is allocated; a negative or
    // too large count raises the end-of-file error.
    if (nSize < 0 || static_cast<size_t>(nSize) > in.Remaining())
        throw CFileException(CFileException::endOfFile, 0, {});
    const auto bytes = in.GetBytes(static_cast<size_t>(nSize));
    std::vector<uint8_t> block(bytes.begin(), bytes.end());
    if (Attach(block) != attachOk)
        throw CFileException(CFileException::generic, 0, {});
}

// The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is byte 1 shifted right by 5; at 4
// bits, x = 3 is the low half of byte 1.
int CDIB::PaletteIndex(const uint8_t* pRow, int32_t x) const {
    switch (m_nBitCount) {
    case 1:
        return (pRow[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return x % 2 == 0 ? pRow[x / 2] >> 4 : pRow[x / 2] & 0x0F;
    case 8:
        return pRow[x];
    default:
        return -1;
    }
}

uint32_t CDIB::PixelOfRow(const uint8_t* pRow, int32_t x) const {
    if (m_nBitCount == 24) {
        const uint8_t* p = pRow + 3 * static_cast<size_t>(x);
        return p[2] | (p[1] << 8) | (static_cast<uint32_t>(p[0]) << 16);
    }
    const int nIndex = PaletteIndex(pRow, x);
    // An index past the end of a short colour table reads as black instead of running into the
    // pixel data.
    if (nIndex < 0 || nIndex >= PaletteSize())
        return 0;
    const uint8_t* e = Table() + 4 * nIndex;
    return e[2] | (e[1] << 8) | (static_cast<uint32_t>(e[0]) << 16);
}

uint32_t CDIB::GetPixel(int32_t x, int32_t y) const {
    if (m_block.empty() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    return PixelOfRow(Row(m_nHeight - y - 1), x);
}

void CDIB::SetPixel(int32_t x, int32_t y, bool bBlack) {
    if (m_block.empty() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    uint8_t* pRow = Row(m_nHeight - y - 1);
    const uint32_t crColor = bBlack ? 0 : 0xFFFFFF;
    if (m_nBitCount == 24) {
        std::memset(pRow + 3 * static_cast<size_t>(x), bBlack ? 0 : 0xFF, 3);
        return;
    }
    // The table may hold black and white in either order, or only near shades, so the index to
    // write is looked up rather than assumed.
    const int nIndex = NearestPaletteIndex(crColor);
    if (nIndex < 0)
        return;
    switch (m_nBitCount) {
    case 1: {
        const uint8_t nBit = static_cast<uint8_t>(0x80 >> (x % 8));
        pRow[x / 8] = static_cast<uint8_t>(nIndex ? pRow[x / 8] | nBit : pRow[x / 8] & ~nBit);
        break;
    }
    case 4:
        pRow[x / 2] = static_cast<uint8_t>(x % 2 == 0 ? (pRow[x / 2] & 0x0F) | (nIndex << 4)
                                                      : (pRow[x / 2] & 0xF0) | nIndex);
        break;
    case 8:
        pRow[x] = static_cast<uint8_t>(nIndex);
        break;
    default:
        break;
    }
}

void CDIB::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool bBlack) {
    WalkLine(x0, y0, x1, y1, [&](int32_t x, int32_t y) { SetPixel(x, y, bBlack); });
}

void CDIB::DrawSpan(int32_t x, int32_t y, int32_t nCount, bool bBlack) {
    for (int32_t i = 0; i < nCount; ++i)
        SetPixel(x + i, y, bBlack);
}

int CDIB::FindPaletteIndex(std::span<const uint8_t> table, int nEntries, uint32_t crColor) {
    for (int i = 0; i < nEntries && 4 * static_cast<size_t>(i) + 3 <= table.size(); ++i) {
        const uint8_t* e = table.data() + 4 * i;
        if (e[2] == (crColor & 0xFF) && e[1] == ((crColor >> 8) & 0xFF) && e[0] == ((crColor >> 16) & 0xFF))
            return i;
    }
    return -1;
}

int CDIB::NearestPaletteIndex(uint32_t crColor) const {
    const int nEntries = PaletteSize();
    if (m_block.empty() || m_nBitCount == 24 || nEntries == 0)
        return -1;
    const std::span<const uint8_t> table(Table(), 4 * static_cast<size_t>(nEntries));
    const int nExact = FindPaletteIndex(table, nEntries, crColor);
    if (nExact >= 0)
        return nExact;
    // Squared distance over the three channels; a tie keeps the lower index. For white against
    // grey 0 and grey 200 the sums are 195075 and 9075, so the second wins.
    int nBest = 0;
    int64_t nBestDistance = INT64_MAX;
    for (int i = 0; i < nEntries; ++i) {
        const uint8_t* e = table.data() + 4 * i;
        const int64_t dr = e[2] - static_cast<int>(crColor & 0xFF);
        const int64_t dg = e[1] - static_cast<int>((crColor >> 8) & 0xFF);
        const int64_t db = e[0] - static_cast<int>((crColor >> 16) & 0xFF);
        const int64_t nDistance = dr * dr + dg * dg + db * db;
        if (nDistance < nBestDistance) {
            nBestDistance = nDistance;
            nBest = i;
        }
    }
    return nBest;
}

// The zero fill makes every pixel index 0 and entry 0 black, so only entry 1 needs its colour. The
// 8 bytes are the two table entries. A width of 33 gives a stride of 8 bytes.
std::vector<uint8_t> CDIB::CreateMask(int32_t nWidth, int32_t nHeight) {
    const size_t nImage = static_cast<size_t>(Stride(nWidth, 1)) * static_cast<size_t>(nHeight);
    std::vector<uint8_t> block(kHeaderSize + 8 + nImage, 0);
    SetU32(block.data(), kSize, kHeaderSize);
    SetU32(block.data(), kWidth, static_cast<uint32_t>(nWidth));
    SetU32(block.data(), kHeight, static_cast<uint32_t>(nHeight));
    SetU16(block.data(), kPlanes, 1);
    SetU16(block.data(), kBitCount, 1);
    SetU32(block.data(), kSizeImage, static_cast<uint32_t>(nImage));
    SetU32(block.data(), kClrUsed, 2);
    std::memset(block.data() + kHeaderSize + 4, 0xFF, 3);
    return block;
}

// Compares colours rather than indices, so two table entries of the same colour continue one run.
// x must start inside the row; the next run begins at x + 1.
uint32_t CDIB::GetColorRun(int32_t nRow, int32_t& x, int32_t nWidth) const {
    const uint8_t* pRow = Row(nRow);
    const uint32_t crColor = PixelOfRow(pRow, x);
    while (x + 1 < nWidth && PixelOfRow(pRow, x + 1) == crColor)
        ++x;
    return crColor;
}
