#pragma once
// The tracer's image holder: one packed device-independent bitmap (40-byte header, colour table,
// rows bottom-up, each padded to 4 bytes) in one owned byte block, with its pixel access, the BMP
// reader, the binarisation and thickening steps and the contour walk.

#include "tracer/ContourPoint.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CBufferedFile;
class CByteReader;
class CByteWriter;
class CDeviceContext;
struct CDeviceRect;

class CDIB {
public:
    static constexpr int32_t kHeaderSize = 40;
    // Results of the loaders.
    enum LoadResult { loadOk = 0, loadNoMemory = 1, loadNotSupported = 2, loadReadError = 4 };
    // Results of Attach.
    enum AttachResult { attachOk = 0, attachCannotLock = 1, attachRejected = 3 };

    void Free();
    bool IsEmpty() const { return m_block.empty(); }
    // False when memory runs out; the own image is then gone.
    bool Copy(const CDIB& src);
    // Takes the block over only when it passes (uncompressed, large enough); a rejected block stays
    // with the caller.
    int Attach(std::vector<uint8_t>& block);
    int LoadBmpFile(const std::string& strPath);
    // One BMP from the file's current position.
    int ReadBmp(CBufferedFile& file);

    void Store(CByteWriter& out) const;
    // Raises a CFileException when the stored form is cut short or its block does not pass Attach.
    void Load(CByteReader& in);

    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    int32_t GetBitCount() const { return m_nBitCount; }
    int32_t GetXPelsPerMeter() const { return m_nXPelsPerMeter; }
    int32_t GetSize() const { return static_cast<int32_t>(m_block.size()); }
    const std::vector<uint8_t>& GetBlock() const { return m_block; }
    int32_t GetStride() const { return Stride(m_nWidth, m_nBitCount); }
    int32_t PaletteSize() const;

    // Rows counted from the top; 0 outside the image.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, bool bBlack);
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool bBlack);
    void DrawSpan(int32_t x, int32_t y, int32_t nCount, bool bBlack);
    // The first entry of the table equal to the colour, or -1.
    static int FindPaletteIndex(std::span<const uint8_t> table, int nEntries, uint32_t crColor);
    // -1 for an image without a colour table.
    int NearestPaletteIndex(uint32_t crColor) const;
    // A blank 1-bit block, all pixels black.
    static std::vector<uint8_t> CreateMask(int32_t nWidth, int32_t nHeight);
    // The colour of pixel x of a row (memory order), with x advanced to the run's last pixel.
    uint32_t GetColorRun(int32_t nRow, int32_t& x, int32_t nWidth) const;

    // The whole image stretched onto the rectangle. The palette arguments of a palette device have
    // no counterpart on a true-colour surface. With a part (image pixels, rows from the top) only
    // those pixels are read and drawn, onto the part of the rectangle that they cover.
    void Draw(CDeviceContext& dc, const CDeviceRect& rect, const CDeviceRect* pPart = nullptr) const;
    // Each pixel as a cell; rows outside the clip are skipped; with bOnlyColor only runs of that
    // colour are painted.
    void DrawZoomed(CDeviceContext& dc, int32_t nCellWidth, int32_t nCellHeight, const CDeviceRect& rcClip,
                    bool bOnlyColor, uint32_t crOnly) const;

    // Colour-table entries (1 and 8 bits) or pixels (24 bits) of the one colour become the other.
    void ReplaceColor(uint32_t crFrom, uint32_t crTo);

    static int Lightness(int r, int g, int b) {
        const int nMax = std::max(r, std::max(g, b));
        const int nMin = std::min(r, std::min(g, b));
        return (nMax + nMin) / 2;
    }
    bool Threshold(int nThreshold);
    bool ToGray();
    bool ToMonochrome();
    bool NormalizeMono();
    bool Thicken(int32_t nRadius);
    bool KeepOuterOnly();
    // The 4-connected region around the pixel (rows from the top) whose red, green and blue each lie
    // within the tolerance of the pixel's own, as a 1-bit mask of the image's size with 1 on the
    // region; empty when the pixel is outside or memory runs out.
    CDIB FloodFillMask(int32_t x, int32_t y, int nTolerance) const;
    // Every pixel under a 1 of the mask takes the colour; every pixel of the image without a mask of
    // one bit and the image's size.
    void PaintMask(uint32_t crColor, const CDIB* pMask);
    // Appends the boundary loops of the black pixels; count -1 and false on overflow.
    bool TraceContours(std::vector<CContourPoint>& points, int32_t& nCount, int32_t nLimit) const;
    // The half-widths of the thickening stamp, row by row (2r + 1 rows).
    static std::vector<int32_t> DiscHalfWidths(int32_t nRadius);

    static int32_t Stride(int32_t nWidth, int32_t nBitCount) {
        return static_cast<int32_t>(((static_cast<int64_t>(nWidth) * nBitCount + 31) / 32) * 4);
    }

private:
    // Header fields of the held block.
    uint32_t HeaderU32(size_t nOffset) const;
    void SetHeaderU32(size_t nOffset, uint32_t v);
    const uint8_t* Table() const { return m_block.data() + kHeaderSize; }
    uint8_t* Bits() { return m_block.data() + BitsOffset(); }
    const uint8_t* Bits() const { return m_block.data() + BitsOffset(); }
    size_t BitsOffset() const { return kHeaderSize + 4 * static_cast<size_t>(PaletteSize()); }
    uint8_t* Row(int32_t nRow) { return Bits() + static_cast<size_t>(nRow) * GetStride(); }
    const uint8_t* Row(int32_t nRow) const { return Bits() + static_cast<size_t>(nRow) * GetStride(); }
    uint32_t PixelOfRow(const uint8_t* pRow, int32_t x) const;
    int PaletteIndex(const uint8_t* pRow, int32_t x) const;
    void CacheFields();
    // Takes a block that the holder made itself and knows to be sound.
    void TakeOwn(std::vector<uint8_t>&& block);
    int ReadBmpChecked(CBufferedFile& file);
    // A new 1-bit image of the given size with this image's header and colour table.
    std::vector<uint8_t> NewMonoLike(int32_t nWidth, int32_t nHeight) const;

    std::vector<uint8_t> m_block;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nBitCount = 0;
    int32_t m_nXPelsPerMeter = 0;
};
