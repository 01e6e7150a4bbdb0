// The pixel block of the image record: read into a new raster image in chunks, written row by row.

#include "common/NotSupportedException.h"
#include "common/SettingsContext.h"
#include "model/DocFile.h"
#include "model/ImageObject.h"
#include "model/RecordCount.h"
#include "platform/ProgressSink.h"
#include "raster/RowBlocks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int32_t kLargestPalette = 256;

int32_t ReadInt32(CDocFile& file) {
    int32_t nValue = 0;
    file.ReadDword(nValue);
    return nValue;
}

} // namespace

int32_t CImageObject::PixelChunkRows(int64_t nRowLength) {
    return RowsPerBlock(nRowLength);
}

// The image is built in a local pointer and handed to m_pImage only when every row is in, so an
// exception on the way leaves the members unchanged.
void CImageObject::ReadPixels(CDocFile& file) {
    const int32_t nWidth = ReadInt32(file);
    const int32_t nHeight = ReadInt32(file);
    int nBitCount = 0;
    file.ReadWord(nBitCount);
    const int32_t nColours = ReadInt32(file);
    // Only these kinds exist; the palette holds at most 256 entries.
    if (nWidth < 1 || nHeight < 1 || (nBitCount != 1 && nBitCount != 8 && nBitCount != 24) || nColours < 0 ||
        nColours > kLargestPalette)
        throw CNotSupportedException();
    // A shorter palette than the kind takes is completed with zero entries.
    std::array<uint8_t, 4 * kLargestPalette> palette{};
    file.ReadBytes(palette.data(), 4 * size_t(nColours));
    // Rows are padded to whole groups of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 groups, so 32 bytes for 30 bytes of pixels. The 64-bit product keeps a large width
    // from overflowing.
    const int64_t nRowLength = (int64_t(nWidth) * nBitCount + 31) / 32 * 4;
    RequireRoomFor(file, uint64_t(nHeight), uint64_t(nRowLength));

    std::unique_ptr<CRasterImage> pImage = NewImageForDepth(nBitCount, palette.data());
    const CSettingsContext& settings = GetSettingsContext();
    // The rows are handed over at the file's row length, so an image with a different stride would
    // take them shifted and is refused.
    if (!pImage->Create(nWidth, nHeight, nBitCount == 24 ? nullptr : palette.data(), 0, false, false,
                        settings.m_nPromote, settings.m_nRapidView != 0, 0) ||
        pImage->RowStride() != nRowLength)
        throw CNotSupportedException();

    const int32_t nChunk = PixelChunkRows(nRowLength);
    const size_t nStride = size_t(nRowLength);
    try {
        // Both buffers hold a full chunk and are reused. With chunks of 128 rows, a height of 300
        // is read as 128, 128 and 44.
        std::vector<uint8_t> fileRows(nStride * size_t(nChunk));
        std::vector<uint8_t> block(fileRows.size());
        for (int32_t nDone = 0; nDone < nHeight;) {
            const int32_t k = std::min(nChunk, nHeight - nDone);
            CProgressSink& sink = CurrentProgressSink();
            // Pending input is handled before the cancel flag is read, once per chunk, so a long
            // load can be stopped between chunks.
            sink.Pump();
            if (sink.IsCancelled())
                throw CNotSupportedException();
            file.ReadBytes(fileRows.data(), nStride * size_t(k));
            const uint8_t* pRows = fileRows.data();
            // A block goes in as a bitmap holds it: its last row first.
            if (!pImage->IsMirrored()) {
                // The file has the top row first. An image that is not mirrored takes the chunk
                // with its rows reversed, a mirrored one takes it as read.
                CopyBlockRows(fileRows.data(), nStride, k, block.data(), nStride, nStride, true);
                pRows = block.data();
            }
            if (pImage->AppendRows(pRows, k) != k)
                throw CNotSupportedException();
            nDone += k;
        }
        pImage->EndPutRows(true);
    } catch (...) {
        // Row input is closed as failed before the exception goes on and the local image is
        // destroyed.
        pImage->EndPutRows(false);
        throw;
    }
    m_pImage = std::move(pImage);
    // A scaled copy of the earlier picture would otherwise outlive it.
    m_cache.Reset();
}

bool CImageObject::WritePixels(CDocFile& file) const {
    if (!m_pImage || !m_pImage->GetDibInfo())
        return false;
    CRasterImage& image = *m_pImage;
    const int nBitCount = image.BitsPerPixel();
    const int32_t nColours = image.GetDibInfo()->ColourCount();
    std::vector<uint8_t> palette(4 * size_t(nColours));
    if (nBitCount <= 8 && !image.GetPaletteEntries(palette.data()))
        return false;
    const size_t nRowLength = size_t(image.RowStride());
    const size_t nRowBytes = size_t(image.RowBytes());
    std::vector<uint8_t> row(nRowLength);

    file.WriteDword(image.Width());
    file.WriteDword(image.Height());
    file.WriteWord(nBitCount);
    file.WriteDword(nColours);
    if (!palette.empty())
        file.WriteBytes(palette.data(), palette.size());
    if (!image.BeginRead(0, 0))
        return false;
    try {
        const int nTailBits = image.Width() % 8;
        for (int32_t y = 0; y < image.Height(); ++y) {
            if (image.ReadRows(row.data(), 1) != 1)
                throw CNotSupportedException();
            // The padding behind the pixel bytes is zeroed, so no leftover memory contents get
            // into the file.
            std::fill(row.begin() + std::ptrdiff_t(nRowBytes), row.end(), uint8_t{0});
            // The last byte of a 1-bit row may be partly used. A width of 10 leaves 2 tail bits,
            // and the mask 0xFF << 6, cut to a byte, is 0xC0, which keeps the two leftmost pixels
            // and clears the other six bits.
            if (nBitCount == 1 && nTailBits != 0)
                row[nRowBytes - 1] &= static_cast<uint8_t>(0xFF << (8 - nTailBits));
            file.WriteBytes(row.data(), nRowLength);
        }
    } catch (...) {
        // The read begun by BeginRead is closed on this way out as well as after the last row.
        image.EndPutRows(false);
        throw;
    }
    image.EndPutRows(true);
    return true;
}
