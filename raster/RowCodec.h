#pragma once
// The row codec of 1-bit bands: each row as alternating white and black run lengths in 4-bit codes,
// repeated rows as counts, rows that do not shrink as literal bytes.

#include "raster/BandCodec.h"

class CRowCodec : public CBandCodec {
public:
    size_t MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const override;
    size_t Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes,
                  size_t nSrcLength) override;
    size_t Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                  int32_t nRowBytes) override;
    std::unique_ptr<CBandCodec> Clone() const override;

    virtual void PrepareEncode(int32_t nRowBytes);
    virtual void PrepareDecode(int32_t nRowBytes);

private:
    // The run code of the row at m_pInput into the run buffer; its length in bytes.
    size_t RunCodeRow(int32_t nRowBytes);

    const uint8_t* m_pInput = nullptr;
    std::vector<uint8_t> m_runBuffer;   // encoding: rowBytes x 16
    std::vector<uint8_t> m_currentRow;  // decoding
    std::vector<uint8_t> m_previousRow; // decoding
};
