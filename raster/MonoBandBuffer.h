#pragma once
// Bands of 1-bit pixels, most significant bit first; quarter turns go through 8 x 16 tiles.

#include "raster/BandBuffer.h"

#include <array>

class CMonoBandBuffer : public CBandBuffer {
public:
    using Tile = std::array<uint8_t, 16>;

    int StoreCompressed() override;
    int GetRowSpan(uint8_t* pDst, const uint8_t* pSrcRow, int32_t x0, int32_t x1) const override;
    int PutRowSpan(uint8_t* pDstRow, int32_t x0, int32_t x1, const uint8_t* pSrc) const override;
    // Offsets 0..7 only.
    int CopyPixels(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, int32_t nOffset) const override;
    void ReverseRow(uint8_t* pRow, int32_t nCount) const override;
    void CopyPixel(uint8_t* pDst, int32_t nDstX, const uint8_t* pSrc, int32_t nSrcX) const override;
    uint32_t PixelValue(const uint8_t* pRow, int32_t x) const override {
        return (pRow[x / 8] >> (7 - x % 8)) & 1;
    }
    void FillRow(uint8_t* pRow, uint32_t nValue, int32_t nCount) const override;
    // A non-zero key keeps the black of dst (AND), key 0 its white (OR).
    void CopyKeyed(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, uint32_t nKey) const override;
    int BitsPerPixel() const override { return 1; }
    int32_t RowBytes(int32_t nWidth) const override;
    int32_t RowStride(int32_t nWidth) const override;
    std::unique_ptr<CBandBuffer> NewSameKind() const override;
    void Rotate90(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const override;
    void Rotate180(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const override;
    void Rotate270(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const override;

    // out[j] is tile column j with tile row i in bit i.
    static Tile RotateTile90(const Tile& tile);
    // out[j] is tile column 15 - j with tile row i in bit 7 - i.
    static Tile RotateTile270(const Tile& tile);
    // With a source: dst[n - 1 - i] = reversed src[i]; without, in place.
    static void ReverseBits(uint8_t* pDst, const uint8_t* pSrc, size_t nByteCount);

protected:
    const uint8_t* SpanSource(const uint8_t* pSrc, int32_t nSrcX, int32_t nCount,
                              std::vector<uint8_t>& scratch) const override;
    bool MirrorRow(uint8_t* pRow) const override;
    void ClearRunTail(uint8_t* pRun, int32_t nCount) const override;
    void ClearRowPadding(uint8_t* pRow) const override;

private:
    // Reverses a row of nWidth pixels from src into dst with pixel 0 back at bit 7 of byte 0.
    void ReverseRowInto(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth) const;
};
