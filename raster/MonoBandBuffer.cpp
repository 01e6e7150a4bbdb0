/*
 * Does the bit arithmetic for rows and blocks of packed 1-bit pixels. Spans that start inside a
 * byte are shifted into place by CopyPixels or merged under masks by PutRowSpan. Mirroring
 * reverses whole bytes through a table and then shifts out the padding that came to the front.
 * Quarter turns cut the block into tiles of 16 columns by 8 rows, so that a turned tile column
 * becomes one destination byte.
 */
#include "raster/MonoBandBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Bit b moves to bit 7 - b, so 0x06 becomes 0x60.
constexpr std::array<uint8_t, 256> MakeBitReversal() {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b))
                r |= 0x80 >> b;
        table[size_t(i)] = uint8_t(r);
    }
    return table;
}

// A: each set bit k of the nibble sets bit 7 of byte k; B: bit 0 of byte 3 - k.
constexpr std::array<uint32_t, 16> MakeSpread(bool bHighBits) {
    // Nibble 1 gives 0x00000080 in A and 0x01000000 in B. With one bit used per byte, eight tile
    // rows can be merged by shifts of 0 to 7 without spilling into a neighbouring byte.
    std::array<uint32_t, 16> table{};
    for (int n = 0; n < 16; ++n)
        for (int k = 0; k < 4; ++k)
            if (n & (1 << k))
                table[size_t(n)] |= bHighBits ? 0x80u << (8 * k) : 0x1u << (8 * (3 - k));
    return table;
}

constexpr std::array<uint8_t, 256> kBitReversal = MakeBitReversal();
constexpr std::array<uint32_t, 16> kSpreadA = MakeSpread(true);
constexpr std::array<uint32_t, 16> kSpreadB = MakeSpread(false);

// A tile of all ones looks the same after either turn, so both turns return it at once.
bool AllInk(const CMonoBandBuffer::Tile& tile) {
    return std::all_of(tile.begin(), tile.end(), [](uint8_t b) { return b == 0xFF; });
}

// The four nibbles of a tile row in column order: columns 0-3, 4-7, 8-11, 12-15.
unsigned Nibble(const CMonoBandBuffer::Tile& tile, int nRow, int nColumnGroup) {
    const uint8_t byte = tile[size_t(2 * nRow + nColumnGroup / 2)];
    return nColumnGroup % 2 == 0 ? byte >> 4 : byte & 0xF;
}

// Bytes are taken from the low end by shifting, which makes the result independent of the
// machine's byte order.
CMonoBandBuffer::Tile WordsToTile(const std::array<uint32_t, 4>& words) {
    CMonoBandBuffer::Tile out{};
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            out[4 * w + b] = uint8_t(words[w] >> (8 * b));
    return out;
}

} // namespace

// The pixel at row 2, column 5 is bit 2 of nibble 1; table B puts it in byte 1 of word 1, and the
// shift by 2 makes it 0x04 in out[5].
CMonoBandBuffer::Tile CMonoBandBuffer::RotateTile90(const Tile& tile) {
    if (AllInk(tile))
        return tile;
    std::array<uint32_t, 4> words{};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 8; ++i)
            words[size_t(w)] |= kSpreadB[Nibble(tile, i, w)] << i;
    return WordsToTile(words);
}

// Here the pixel at row 2, column 5 goes to byte 2 of word 2, which is out[10], as 0x80 >> 2 =
// 0x20.
CMonoBandBuffer::Tile CMonoBandBuffer::RotateTile270(const Tile& tile) {
    if (AllInk(tile))
        return tile;
    std::array<uint32_t, 4> words{};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 8; ++i)
            words[size_t(3 - w)] |= kSpreadA[Nibble(tile, i, w)] >> i;
    return WordsToTile(words);
}

// A separate source must not overlap dst. The count is taken modulo 65536, so a call handles at
// most 65535 bytes.
void CMonoBandBuffer::ReverseBits(uint8_t* pDst, const uint8_t* pSrc, size_t nByteCount) {
    nByteCount &= 0xFFFF;
    if (pSrc) {
        for (size_t i = 0; i < nByteCount; ++i)
            pDst[nByteCount - 1 - i] = kBitReversal[pSrc[i]];
        return;
    }
    // With an odd count the middle byte meets itself and is still reversed just once, because the
    // saved value is written last.
    for (size_t i = 0, j = nByteCount; i < j--; ++i) {
        const uint8_t a = kBitReversal[pDst[i]];
        pDst[i] = kBitReversal[pDst[j]];
        pDst[j] = a;
    }
}

int CMonoBandBuffer::StoreCompressed() {
    return SetStoreKind(1);
}

int32_t CMonoBandBuffer::RowBytes(int32_t nWidth) const {
    return (nWidth + 7) / 8;
}
// Rows are padded to 4 bytes: 33 pixels need 5 bytes and take a stride of 8.
int32_t CMonoBandBuffer::RowStride(int32_t nWidth) const {
    return (nWidth + 31) / 32 * 4;
}

std::unique_ptr<CBandBuffer> CMonoBandBuffer::NewSameKind() const {
    return std::make_unique<CMonoBandBuffer>();
}

// Moves pixel nOffset of the source to bit 7 of dst. It may run in place, since bytes i and i + 1
// are read before byte i is written. Whole bytes are written, so bits after the run can hold
// source neighbours until ClearRunTail removes them.
int CMonoBandBuffer::CopyPixels(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, int32_t nOffset) const {
    if (nCount < 1 || nOffset < 0 || nOffset > 7)
        return 0;
    const size_t nBytes = size_t(nCount + 7) / 8;
    if (nOffset == 0) {
        std::memmove(pDst, pSrc, nBytes);
        return 1;
    }
    // Never reads past the source byte that holds the run's last pixel.
    const size_t nLastSrc = size_t(nOffset + nCount - 1) / 8;
    for (size_t i = 0; i < nBytes; ++i) {
        unsigned v = unsigned(pSrc[i]) << nOffset;
        if (i + 1 <= nLastSrc)
            v |= unsigned(pSrc[i + 1]) >> (8 - nOffset);
        pDst[i] = uint8_t(v);
    }
    return 1;
}

int CMonoBandBuffer::GetRowSpan(uint8_t* pDst, const uint8_t* pSrcRow, int32_t x0, int32_t x1) const {
    if (x1 <= x0 || x0 < 0)
        return 0;
    return CopyPixels(pDst, pSrcRow + x0 / 8, x1 - x0, x0 % 8);
}

// The bounds may come in either order; an empty span or a negative start returns 0.
int CMonoBandBuffer::PutRowSpan(uint8_t* pDstRow, int32_t x0, int32_t x1, const uint8_t* pSrc) const {
    if (x0 == x1)
        return 0;
    const int32_t lo = std::min(x0, x1);
    const int32_t n = std::abs(x1 - x0);
    if (lo < 0)
        return 0;
    const int s = lo % 8;
    const size_t nSrcBytes = size_t(n + 7) / 8;
    // The shift can spread a run over one more byte than the source has; zeros stand in for that
    // byte.
    const auto srcAt = [&](size_t i) { return i < nSrcBytes ? unsigned(pSrc[i]) : 0u; };
    const size_t nLast = size_t(s + n - 1) / 8;
    const int nTailBits = s + n - int(nLast) * 8; // pixels of the run in the last byte, 1..8
    uint8_t* pOut = pDstRow + lo / 8;
    for (size_t k = 0; k <= nLast; ++k) {
        const unsigned v = k == 0 ? srcAt(0) >> s : (srcAt(k - 1) << (8 - s)) | (srcAt(k) >> s);
        // Pixels outside the run survive. For x from 5 to 12, s is 5 and the masks are 0x07 and
        // 0xF0; a run within one byte gets both cuts.
        unsigned mask = 0xFF;
        if (k == 0)
            mask &= 0xFFu >> s;
        if (k == nLast)
            mask &= 0xFFu << (8 - nTailBits);
        pOut[k] = uint8_t((pOut[k] & ~mask) | (v & mask));
    }
    return 1;
}

// For 13 pixels the reversed 2 bytes begin with 3 padding bits, which the shift by 3 removes.
void CMonoBandBuffer::ReverseRowInto(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth) const {
    const int32_t nBytes = RowBytes(nWidth);
    ReverseBits(pDst, pSrc == pDst ? nullptr : pSrc, size_t(nBytes));
    const int32_t nPadding = nBytes * 8 - nWidth;
    if (nPadding > 0)
        CopyPixels(pDst, pDst, nWidth, nPadding);
}

void CMonoBandBuffer::ReverseRow(uint8_t* pRow, int32_t nCount) const {
    if (nCount > 0)
        ReverseRowInto(pRow, pRow, nCount);
}

void CMonoBandBuffer::CopyPixel(uint8_t* pDst, int32_t nDstX, const uint8_t* pSrc, int32_t nSrcX) const {
    const uint8_t bit = uint8_t(0x80 >> (nDstX % 8));
    if (pSrc[nSrcX / 8] & (0x80 >> (nSrcX % 8)))
        pDst[nDstX / 8] |= bit;
    else
        pDst[nDstX / 8] &= uint8_t(~bit);
}

// Fills whole bytes: 10 pixels set 16 bits, including 6 beyond the count.
void CMonoBandBuffer::FillRow(uint8_t* pRow, uint32_t nValue, int32_t nCount) const {
    std::memset(pRow, nValue ? 0xFF : 0x00, size_t(RowBytes(nCount)));
}

// Either way a source pixel equal to the key leaves dst as it was, and the other value is written.
void CMonoBandBuffer::CopyKeyed(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, uint32_t nKey) const {
    if (nKey)
        RowAnd(pDst, pSrc, nCount);
    else
        RowOr(pDst, pSrc, nCount);
}

// The result points into the source when aligned, otherwise into scratch, and then holds only
// until scratch changes.
const uint8_t* CMonoBandBuffer::SpanSource(const uint8_t* pSrc, int32_t nSrcX, int32_t nCount,
                                           std::vector<uint8_t>& scratch) const {
    if (nSrcX % 8 == 0)
        return pSrc + nSrcX / 8;
    scratch.assign(size_t((nCount + 31) / 32) * 4 + 1, 0);
    CopyPixels(scratch.data(), pSrc + nSrcX / 8, nCount, nSrcX % 8);
    return scratch.data();
}

bool CMonoBandBuffer::MirrorRow(uint8_t* pRow) const {
    ReverseRowInto(pRow, pRow, Width());
    ClearRowPadding(pRow);
    return true;
}

// For 10 pixels byte 1 is masked with 0xC0. A multiple of 8 is skipped because the byte at that
// index lies beyond the run.
void CMonoBandBuffer::ClearRunTail(uint8_t* pRun, int32_t nCount) const {
    if (nCount > 0 && nCount % 8)
        pRun[nCount / 8] &= uint8_t(0xFF << (8 - nCount % 8));
}

void CMonoBandBuffer::ClearRowPadding(uint8_t* pRow) const {
    ClearRunTail(pRow, Width());
    std::memset(pRow + RowBytes(Width()), 0, size_t(Stride() - RowBytes(Width())));
}

// Source row y, column x lands in row x, column H - 1 - y. With H = 10 and r0 = 8, source rows 0
// and 1 fill tile rows 6 and 7, and so columns 9 and 8.
void CMonoBandBuffer::Rotate90(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const {
    const size_t nSrcStride = size_t(RowStride(nWidth));
    const size_t nDstStride = size_t(RowStride(nHeight));
    for (int32_t g = 0; 2 * g < RowBytes(nWidth); ++g)
        for (int32_t r0 = 0; r0 < nHeight; r0 += 8) {
            Tile tile{};
            // Tile row i is source row H - r0 - 8 + i; the rows above the band stay 0.
            for (int32_t i = std::max(0, 8 - (nHeight - r0)); i < 8; ++i) {
                const uint8_t* pRow = pSrc + size_t(nHeight - r0 - 8 + i) * nSrcStride + 2 * size_t(g);
                // The second byte exists even when RowBytes is odd, because the stride is a
                // multiple of 4.
                tile[size_t(2 * i)] = pRow[0];
                tile[size_t(2 * i + 1)] = pRow[1];
            }
            const Tile out = RotateTile90(tile);
            for (int32_t j = 0; j < 16 && 16 * g + j < nWidth; ++j)
                pDst[size_t(16 * g + j) * nDstStride + size_t(r0 / 8)] = out[size_t(j)];
        }
}

// Source row y, column x lands in row W - 1 - x, column y.
void CMonoBandBuffer::Rotate270(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const {
    const size_t nSrcStride = size_t(RowStride(nWidth));
    const size_t nDstStride = size_t(RowStride(nHeight));
    for (int32_t g = 0; 2 * g < RowBytes(nWidth); ++g)
        for (int32_t r0 = 0; r0 < nHeight; r0 += 8) {
            Tile tile{};
            for (int32_t k = 0; k < std::min(8, nHeight - r0); ++k) {
                const uint8_t* pRow = pSrc + size_t(r0 + k) * nSrcStride + 2 * size_t(g);
                tile[size_t(2 * k)] = pRow[0];
                tile[size_t(2 * k + 1)] = pRow[1];
            }
            const Tile out = RotateTile270(tile);
            // out[j] is source column 16g + 15 - j, which lands in row W - 1 - that column.
            for (int32_t j = 0; j < 16; ++j) {
                // Padding columns give negative rows and are dropped: for W = 20 and g = 1, j = 12
                // is column 19 and goes to row 0.
                const int32_t nRow = nWidth - 16 - 16 * g + j;
                if (nRow >= 0 && nRow < nWidth)
                    pDst[size_t(nRow) * nDstStride + size_t(r0 / 8)] = out[size_t(j)];
            }
        }
}

// Source and destination must be separate, as the first row written is the last one still to be
// read.
void CMonoBandBuffer::Rotate180(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const {
    const size_t nStride = size_t(RowStride(nWidth));
    const size_t nBytes = size_t(RowBytes(nWidth));
    for (int32_t r = 0; r < nHeight; ++r) {
        uint8_t* pOut = pDst + size_t(nHeight - 1 - r) * nStride;
        ReverseRowInto(pOut, pSrc + size_t(r) * nStride, nWidth);
        std::memset(pOut + nBytes, 0, nStride - nBytes);
    }
}
