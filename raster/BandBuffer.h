#pragma once
// The uncompressed working copy of one band of an image: opened from its store for reading (turned
// on the way out when asked) or started empty for writing, closed back into the store. The row and
// span operations here are what every image kind is built on; one subclass per pixel width.

#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"
#include "raster/BandStore.h"
#include "raster/ByteBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CBandBuffer {
public:
    // Store kinds from this one on keep their band in a temporary file.
    static constexpr uint32_t kFirstFileKind = 100;

    CBandBuffer() = default;
    CBandBuffer(const CBandBuffer&) = delete;
    CBandBuffer& operator=(const CBandBuffer&) = delete;
    virtual ~CBandBuffer() = default;

    // Store, opening and closing.
    std::unique_ptr<CBandStore> CreateStore(uint32_t nKind);
    int StoreUncompressed();
    virtual int StoreCompressed();
    int SetStoreKind(uint32_t nKind);
    // The buffer starts zeroed, so that rows never written reach the store as 0.
    int BeginWrite(const CDeviceRect& rect, uint32_t nKind, bool bTopDown);
    // Angles other than 90, 180 and 270 read as 0.
    int BeginRead(int nAngle, bool bTopDown);
    int End(bool bCommit);
    int FinishRows();
    int32_t ReadRows(uint8_t* pDst, int32_t nCount);
    int32_t WriteRowsStrided(const uint8_t* pSrc, int32_t nCount, size_t nSrcStride);
    int32_t WriteRows(const uint8_t* pSrc, int32_t nCount);
    int32_t RowsDone() const { return m_bWriting || m_bReading ? m_nRowsDone : 0; }
    bool IsComplete() const;

    // Whole-band operations; a closed band is opened for them and committed afterwards.
    std::unique_ptr<CBandBuffer> Extract(const CDeviceRect& rect);
    // Modes 1-6 combine by AND, OR, XOR, NOT-AND, NOT-OR, NOT-XOR; any other copies.
    int Combine(const CDevicePoint& origin, CBandBuffer& other, int nMode);
    int Mirror(const CDevicePoint& newOrigin);
    int Invert();
    int Rotate(int nAngle, const CDevicePoint& newOrigin);
    std::unique_ptr<CBandBuffer> Duplicate() const;
    void CopyStateTo(CBandBuffer& other) const;
    std::unique_ptr<CBandBuffer> JoinRight(CBandBuffer& other);
    int ReadSpan(uint8_t* pDst, int32_t nRow, int32_t x0, int32_t x1);
    int WriteSpan(const uint8_t* pSrc, int32_t nRow, int32_t x0, int32_t x1, int32_t nSrcX);

    // Row operations on row buffers of this pixel width; x and counts in pixels.
    virtual int GetRowSpan(uint8_t* pDst, const uint8_t* pSrcRow, int32_t x0, int32_t x1) const = 0;
    // Pixels of the row outside the run keep their values.
    virtual int PutRowSpan(uint8_t* pDstRow, int32_t x0, int32_t x1, const uint8_t* pSrc) const = 0;
    int PutPixels(uint8_t* pDstRow, int32_t x, const uint8_t* pSrc, int32_t nCount) const;
    int JoinRuns(uint8_t* pDst, const uint8_t* pA, int32_t nCountA, const uint8_t* pB, int32_t nCountB) const;
    virtual int CopyPixels(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, int32_t nOffset) const = 0;
    virtual void ReverseRow(uint8_t* pRow, int32_t nCount) const = 0;
    // The value of pixel x: the bit, the byte, or the three bytes read little-endian.
    virtual uint32_t PixelValue(const uint8_t* pRow, int32_t x) const = 0;
    // Pixel nSrcX of src into pixel nDstX of dst, the other pixels of dst kept.
    virtual void CopyPixel(uint8_t* pDst, int32_t nDstX, const uint8_t* pSrc, int32_t nSrcX) const = 0;
    void CopyInverted(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    virtual void FillRow(uint8_t* pRow, uint32_t nValue, int32_t nCount) const = 0;
    virtual void CopyKeyed(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount, uint32_t nKey) const = 0;
    void RowAnd(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowOr(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowXor(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowNotAnd(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowNotOr(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowNotXor(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowAndNot(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowOrNot(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;
    void RowXorNot(uint8_t* pDst, const uint8_t* pSrc, int32_t nCount) const;

    virtual int BitsPerPixel() const = 0;
    virtual int32_t RowBytes(int32_t nWidth) const = 0;
    virtual int32_t RowStride(int32_t nWidth) const = 0;
    virtual std::unique_ptr<CBandBuffer> NewSameKind() const = 0;

    // Quarter and half turns of a block of nHeight rows of nWidth pixels at RowStride (nWidth) into
    // dst at the turned stride. Memory row m of src is at src + m x stride.
    virtual void Rotate90(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const = 0;
    virtual void Rotate180(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const = 0;
    virtual void Rotate270(uint8_t* pDst, const uint8_t* pSrc, int32_t nWidth, int32_t nHeight) const = 0;

    const CDeviceRect& Rect() const { return m_rect; }
    // Moves the band's rectangle, keeping its size.
    void Move(const CDevicePoint& origin) {
        m_rect = {origin.x, origin.y, origin.x + Width(), origin.y + Height()};
    }
    int32_t Width() const { return m_rect.right - m_rect.left; }
    int32_t Height() const { return m_rect.bottom - m_rect.top; }
    int32_t Stride() const { return m_nStride; }
    int32_t ReadRowCount() const { return m_nReadRows; }
    int32_t ReadStride() const { return m_nReadStride; }
    uint32_t StoreKind() const { return m_nStoreKind; }
    const CBandStore* Store() const { return m_pStore.get(); }
    uint8_t* Pixels() { return m_pixels.empty() ? nullptr : Block(); }
    size_t BufferSize() const { return m_nBufferSize; }
    bool IsWriting() const { return m_bWriting; }
    bool IsReading() const { return m_bReading; }
    bool IsOpen() const { return m_bWriting || m_bReading; }
    bool IsModified() const { return m_bModified; }
    int32_t CellIndex() const { return m_nCellIndex; }
    void SetCellIndex(int32_t nIndex) { m_nCellIndex = nIndex; }
    // Row r counted from the band's top in the bottom-up layout.
    uint8_t* RowAddress(int32_t nRow) { return Block() + size_t(Height() - 1 - nRow) * size_t(m_nStride); }

protected:
    // The run that starts at pixel nSrcX of src, as a run that starts at a row buffer's first pixel.
    virtual const uint8_t* SpanSource(const uint8_t* pSrc, int32_t nSrcX, int32_t nCount,
                                      std::vector<uint8_t>& scratch) const = 0;
    // Reverses one row of the open band in place and clears what lies past its pixels.
    virtual bool MirrorRow(uint8_t* pRow) const = 0;
    // Clears what lies past the pixels of a run of nCount pixels (the 1-bit tail bits).
    virtual void ClearRunTail(uint8_t* pRun, int32_t nCount) const = 0;
    // Clears a whole row's padding after an operation that touched all its bytes.
    virtual void ClearRowPadding(uint8_t* pRow) const = 0;

private:
    // Opens a closed band for a whole-band operation; true when it did (and End must follow).
    bool OpenIfClosed();
    CByteBlock NewBlock(size_t nSize) const;
    // The open band's pixels, its rows not yet written cleared first.
    uint8_t* Block() {
        if (m_bUnwrittenUncleared)
            ClearUnwrittenRows();
        return m_pixels.data();
    }
    void ClearUnwrittenRows();
    void TurnInto(CByteBlock& dst, const uint8_t* pSrc, int nAngle, int32_t nWidth, int32_t nHeight) const;

    uint32_t m_nStoreKind = 0;
    bool m_bModified = false;
    int32_t m_nRowsDone = 0;
    bool m_bWriting = false;
    bool m_bReading = false;
    CDeviceRect m_rect;
    size_t m_nCursor = 0; // offset into the pixel buffer
    size_t m_nBufferSize = 0;
    CByteBlock m_pixels;
    bool m_bUnwrittenUncleared = false; // a band being written whose unwritten rows hold anything
    int32_t m_nStride = 0;
    int32_t m_nRowBytes = 0;
    int m_nReadAngle = 0;
    std::unique_ptr<CBandStore> m_pStore;
    int32_t m_nReadRows = 0;
    int32_t m_nReadStride = 0;
    bool m_bTopDown = false;
    int32_t m_nCellIndex = -1;
};
