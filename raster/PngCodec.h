#pragma once
// 24-bit bands as PNG streams through libpng: blue-green-red rows in memory, red-green-blue in the
// stream.

#include "raster/BandCodec.h"

#include <png.h>

class CPngCodec : public CBandCodec {
public:
    static constexpr int kTrueColour = PNG_COLOR_TYPE_RGB;

    explicit CPngCodec(int nColourType) : m_nColourType(nColourType) {}
    ~CPngCodec() override;

    size_t MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const override;
    // Fails unless the stream holds exactly nRows rows of nWidth 8-bit RGB pixels, not interlaced.
    size_t Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes,
                  size_t nSrcLength) override;
    size_t Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                  int32_t nRowBytes) override;
    std::unique_ptr<CBandCodec> Clone() const override;

    virtual bool StartPngWrite(int32_t nRows, int32_t nWidth);
    // False unless the stream holds exactly nRows rows of nWidth pixels in the one form bands use.
    virtual bool StartPngRead(int32_t nRows, int32_t nWidth);

private:
    static void WriteData(png_structp png, png_bytep pData, png_size_t nLength);
    static void FlushData(png_structp png);
    static void ReadData(png_structp png, png_bytep pData, png_size_t nLength);
    bool WriteRows(const uint8_t* pSrc, int32_t nRows, int32_t nRowBytes);
    bool ReadRows(uint8_t* pDst, int32_t nRows, int32_t nRowBytes);
    void Release();

    png_structp m_pPng = nullptr;
    png_infop m_pInfo = nullptr;
    bool m_bWriting = false;
    size_t m_nReadOffset = 0;
    size_t m_nWriteOffset = 0;
    int32_t m_nRowsDone = 0;
    int m_nBitDepth = 8;
    int m_nColourType;
    std::vector<uint8_t>* m_pWriteBlock = nullptr;
    const uint8_t* m_pReadBlock = nullptr;
    size_t m_nReadLength = 0;
};
