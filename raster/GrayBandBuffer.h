#pragma once
// Bands of whole-byte pixels: one byte here (grey level or palette index); the colour band's three
// bytes reuse every operation through PixelBytes.

#include "raster/MonoBandBuffer.h"

class CGrayBandBuffer : public CMonoBandBuffer {
public:
    int StoreCompressed() override;
    int GetRowSpan(uint8_t* pDst, const uint8_t* pSrcRow, int32_t x0, int32_t x1) const override;
    int PutRowSpan(uint8_t* pDstRow, int32_t x0, int32_t x1, const uint8_t* pSrc) const override;
    int CopyPixels(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, int32_t nOffset) const override;
    void ReverseRow(uint8_t* pRow, int32_t nCount) const override;
    void CopyPixel(uint8_t* pDst, int32_t nDstX, const uint8_t* pSrc, int32_t nSrcX) const override;
    uint32_t PixelValue(const uint8_t* pRow, int32_t x) const override;
    // The low byte of the value into every pixel.
    void FillRow(uint8_t* pRow, uint32_t nValue, int32_t nCount) const override;
    // Copies the pixels that differ from the key's low byte.
    void CopyKeyed(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, uint32_t nKey) const override;
    int BitsPerPixel() const override { return 8 * PixelBytes(); }
    int32_t RowBytes(int32_t nWidth) const override;
    int32_t RowStride(int32_t nWidth) const override;
    std::unique_ptr<CBandBuffer> NewSameKind() const override;
    void Rotate90(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const override;
    void Rotate180(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const override;
    void Rotate270(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const override;

protected:
    virtual int32_t PixelBytes() const { return 1; }
    const uint8_t* SpanSource(const uint8_t* pSrc, int32_t nSrcX, int32_t nCount,
                              std::vector<uint8_t>& scratch) const override;
    bool MirrorRow(uint8_t* pRow) const override;
    void ClearRunTail(uint8_t* pRun, int32_t nCount) const override;
    void ClearRowPadding(uint8_t* pRow) const override;

private:
    // dst pixel (R, C) of a turned block from the source pixel that the map gives.
    template <typename SourceOf>
    void Turn(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nDstRows, int32_t nDstWidth,
              SourceOf sourceOf) const;
};
