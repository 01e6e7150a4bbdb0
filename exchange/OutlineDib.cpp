/*
 * Packs a raster image into one memory block: header, colour table, then rows. BuildOutlineDib
 * takes the sizes from the raster, fills a local block from front to back and moves it into dib
 * only once the rows are complete, so a failure leaves dib empty. PutU16 and PutU32 write the
 * header fields.
 */
#include "exchange/OutlineDib.h"

#include "common/Exception.h"
#include "model/ImageObject.h"

#include <cmath>
#include <new>

namespace {

constexpr size_t kHeaderSize = 40;
constexpr double kInchesPerMetre = 39.37007874015748;

// Low byte first, whatever the machine's own order; the caller keeps nOffset + 1 inside dib.
void PutU16(std::vector<uint8_t>& dib, size_t nOffset, uint16_t v) {
    dib[nOffset] = static_cast<uint8_t>(v);
    dib[nOffset + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& dib, size_t nOffset, uint32_t v) {
    PutU16(dib, nOffset, static_cast<uint16_t>(v));
    PutU16(dib, nOffset + 2, static_cast<uint16_t>(v >> 16));
}

// 0 is a valid answer, meaning no colour table, so -1 marks the depths that are refused.
int PaletteEntries(int nBitCount) {
    switch (nBitCount) {
    case 1:
        return 2;
    case 8:
        return 256;
    case 24:
        return 0;
    default:
        return -1;
    }
}

} // namespace

bool BuildOutlineDib(const CImageObject& image, std::vector<uint8_t>& dib) {
    dib.clear();
    CRasterImage* pRaster = image.m_pImage.get();
    if (!pRaster)
        return false;
    const int nBitCount = pRaster->BitsPerPixel();
    const int nEntries = PaletteEntries(nBitCount);
    if (nEntries < 0)
        return false;
    const int32_t nWidth = pRaster->Width();
    const int32_t nHeight = pRaster->Height();
    // Bits are rounded up to whole 32-bit words: 33 pixels of 1 bit give 64 / 32 = 2 words or 8
    // bytes, 3 pixels of 24 bits give 103 / 32 = 3 words or 12 bytes.
    const size_t nStride = (static_cast<size_t>(nBitCount) * static_cast<size_t>(nWidth) + 31) / 32 * 4;
    const size_t nTableBytes = 4 * static_cast<size_t>(nEntries);
    try {
        std::vector<uint8_t> block(kHeaderSize + nTableBytes + nStride * static_cast<size_t>(nHeight));
        PutU32(block, 0, kHeaderSize);
        PutU32(block, 4, static_cast<uint32_t>(nWidth));
        PutU32(block, 8, static_cast<uint32_t>(nHeight));
        PutU16(block, 12, 1);
        PutU16(block, 14, static_cast<uint16_t>(nBitCount));
        // Rounded up: 300 dots per inch is about 11811.02 per metre and is written as 11812.
        const auto nPelsPerMeter = static_cast<uint32_t>(std::ceil(image.m_nResolution * kInchesPerMetre));
        PutU32(block, 24, nPelsPerMeter);
        PutU32(block, 28, nPelsPerMeter);
        if (nEntries > 0 && !pRaster->GetPaletteEntries(block.data() + kHeaderSize))
            return false;
        // Rows come in blocks of bitmap order: the whole image in one block is the bitmap's rows.
        if (!pRaster->BeginRead(0, 0))
            return false;
        const bool bRead = pRaster->ReadRows(block.data() + kHeaderSize + nTableBytes, nHeight) == nHeight;
        // Closes the read on success and failure alike, before the result is acted on.
        pRaster->EndPutRows(bRead);
        if (!bRead)
            return false;
        dib = std::move(block);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const CException&) {
    }
    pRaster->EndPutRows(false);
    return false;
}
