/*
 * Copies, reverses, fills and rotates rows of whole-byte pixels. Positions and counts come in
 * pixels and RowBytes turns them into byte offsets, so the span and rotation methods work for
 * whatever PixelBytes returns, while FillRow and CopyKeyed treat each pixel as one byte. The three
 * rotations share Turn and differ in the function that names the source of a destination pixel.
 * Spans are not checked against the row's width, so callers must stay inside it.
 */
#include "raster/GrayBandBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

int CGrayBandBuffer::StoreCompressed() {
    return SetStoreKind(2);
}

int32_t CGrayBandBuffer::RowBytes(int32_t nWidth) const {
    return nWidth * PixelBytes();
}
int32_t CGrayBandBuffer::RowStride(int32_t nWidth) const {
    // Rounds up to a multiple of 4: five 1-byte pixels take 8 bytes, five 3-byte ones 16.
    return (nWidth * PixelBytes() + 3) / 4 * 4;
}

std::unique_ptr<CBandBuffer> CGrayBandBuffer::NewSameKind() const {
    return std::make_unique<CGrayBandBuffer>();
}

int CGrayBandBuffer::GetRowSpan(uint8_t* pDst, const uint8_t* pSrcRow, int32_t x0, int32_t x1) const {
    if (x1 <= x0 || x0 < 0)
        return 0;
    std::memcpy(pDst, pSrcRow + RowBytes(x0), size_t(RowBytes(x1 - x0)));
    return 1;
}

int CGrayBandBuffer::PutRowSpan(uint8_t* pDstRow, int32_t x0, int32_t x1, const uint8_t* pSrc) const {
    // The ends may come in either order: 7 and 3 write pixels 3 to 6, with the source read
    // forwards in both cases.
    const int32_t lo = std::min(x0, x1);
    if (x0 == x1 || lo < 0)
        return 0;
    std::memcpy(pDstRow + RowBytes(lo), pSrc, size_t(RowBytes(std::abs(x1 - x0))));
    return 1;
}

int CGrayBandBuffer::CopyPixels(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, int32_t nOffset) const {
    if (nCount < 1 || nOffset < 0)
        return 0;
    // memmove allows the two ranges to overlap, as when pixels shift within one row.
    std::memmove(pDst, pSrc + RowBytes(nOffset), size_t(RowBytes(nCount)));
    return 1;
}

void CGrayBandBuffer::ReverseRow(uint8_t* pRow, int32_t nCount) const {
    const int32_t nPixel = PixelBytes();
    for (int32_t i = 0, j = nCount - 1; i < j; ++i, --j)
        std::swap_ranges(pRow + i * nPixel, pRow + (i + 1) * nPixel, pRow + j * nPixel);
}

void CGrayBandBuffer::CopyPixel(uint8_t* pDst, int32_t nDstX, const uint8_t* pSrc, int32_t nSrcX) const {
    std::memcpy(pDst + RowBytes(nDstX), pSrc + RowBytes(nSrcX), size_t(PixelBytes()));
}

void CGrayBandBuffer::FillRow(uint8_t* pRow, uint32_t nValue, int32_t nCount) const {
    if (nCount > 0)
        std::memset(pRow, int(nValue & 0xFF), size_t(nCount));
}

void CGrayBandBuffer::CopyKeyed(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, uint32_t nKey) const {
    for (int32_t i = 0; i < nCount; ++i)
        if (pSrc[i] != uint8_t(nKey))
            pDst[i] = pSrc[i];
}

const uint8_t* CGrayBandBuffer::SpanSource(const uint8_t* pSrc, int32_t nSrcX, int32_t,
                                           std::vector<uint8_t>&) const {
    // The result points into pSrc, so it is valid only as long as that buffer is.
    return pSrc + RowBytes(nSrcX);
}

bool CGrayBandBuffer::MirrorRow(uint8_t* pRow) const {
    ReverseRow(pRow, Width());
    return Width() >= 2;
}

void CGrayBandBuffer::ClearRunTail(uint8_t*, int32_t) const {}

void CGrayBandBuffer::ClearRowPadding(uint8_t* pRow) const {
    std::memset(pRow + RowBytes(Width()), 0, size_t(Stride() - RowBytes(Width())));
}

template <typename SourceOf>
void CGrayBandBuffer::Turn(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nDstRows,
                           int32_t nDstWidth, SourceOf sourceOf) const {
    const size_t nPixel = size_t(PixelBytes());
    const size_t nSrcStride = size_t(RowStride(nWidth));
    const size_t nDstStride = size_t(RowStride(nDstWidth));
    const size_t nDstBytes = size_t(RowBytes(nDstWidth));
    for (int32_t r = 0; r < nDstRows; ++r) {
        uint8_t* pOut = pDst + size_t(r) * nDstStride;
        for (int32_t c = 0; c < nDstWidth; ++c) {
            // Each destination pixel asks for its source and is written once. The two buffers must
            // not overlap, or pixels would be overwritten before they are read.
            const auto [nSrcRow, nSrcPixel] = sourceOf(r, c);
            std::memcpy(pOut + size_t(c) * nPixel,
                        pSrc + size_t(nSrcRow) * nSrcStride + size_t(nSrcPixel) * nPixel, nPixel);
        }
        std::memset(pOut + nDstBytes, 0, nDstStride - nDstBytes);
    }
}

void CGrayBandBuffer::Rotate90(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const {
    // The result has nWidth rows of nHeight pixels. For a source 3 wide and 2 high, row 0 takes
    // pixel 0 of source row 1, then of row 0: a clockwise turn when row 0 is the top.
    Turn(pDst, pSrc, nWidth, nWidth, nHeight, [=](int32_t r, int32_t c) {
        return std::pair{nHeight - 1 - c, r};
    });
}

void CGrayBandBuffer::Rotate180(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const {
    Turn(pDst, pSrc, nWidth, nHeight, nWidth, [=](int32_t r, int32_t c) {
        return std::pair{nHeight - 1 - r, nWidth - 1 - c};
    });
}

void CGrayBandBuffer::Rotate270(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const {
    // With the same 3 by 2 source, row 0 takes pixel 2 of source rows 0 and 1: a counter-clockwise
    // turn when row 0 is the top.
    Turn(pDst, pSrc, nWidth, nWidth, nHeight, [=](int32_t r, int32_t c) {
        return std::pair{c, nWidth - 1 - r};
    });
}

uint32_t CGrayBandBuffer::PixelValue(const uint8_t* pRow, int32_t x) const {
    const uint8_t* p = pRow + RowBytes(x);
    uint32_t v = 0;
    // Going from the last byte down leaves the first one lowest: 0x12, 0x34, 0x56 give 0x563412.
    for (int32_t i = PixelBytes() - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
