#pragma once
// Turns an image by a small angle about its centre while its rows stream through: a horizontal shear
// of whole rows and a vertical one of column strips, with evenly spread duplicated rows and dropped
// columns for the shrink a shear brings (plain mode), or bilinear samples of a window of rows
// (smooth mode, in the kinds that have it). Rows come and go in bottom-up chunks (a chunk's last row
// first in memory); only the working rows and one chunk's worth of output are held. This class
// turns 1-bit rows (eight pixels a byte, the leftmost in the high bit), which have no smooth mode;
// its subclasses turn whole-byte pixels.

#include "raster/RotationParams.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CShearRotator {
public:
    enum Result {
        resultDone = 0,
        resultNothingToDo = 1, // the shear offset rounds to 0
        resultAngleTooLarge = 2,
        resultNoPalette = 3,
        resultNoMemory = 4,
        resultChunkRefused = 7,
        resultOutputFull = 8,
        resultNotSupported = 9,
    };

    CShearRotator() = default;
    CShearRotator(const CShearRotator&) = delete;
    CShearRotator& operator=(const CShearRotator&) = delete;
    virtual ~CShearRotator() = default;

    // Starts a turn by the angle in degrees (counter-clockwise as shown for positive angles).
    int Setup(double angle, const RotationParams& params);
    // The next count source rows, stride bytes apart. Refused (7) without rows, with more than the
    // chunk size or than remain, or before a successful Setup.
    int Rotate(const uint8_t* pRows, int32_t nCount);
    // The rows the last Rotate call finished, bottom-up like the chunks.
    int32_t ReadyRows() const { return m_nReady; }
    const uint8_t* OutputRows() const {
        return m_output.data() + size_t(m_nOutputCapacity - m_nReady) * size_t(m_nStride);
    }
    int32_t Stride() const { return m_nStride; }

protected:
    virtual int SetupPlain(double angle, const RotationParams& params);
    virtual int SetupSmooth(double /*angle*/, const RotationParams& /*params*/) { return resultNotSupported; }
    virtual int RotatePlain(const uint8_t* pRows, int32_t nCount);
    virtual int RotateSmooth(const uint8_t* /*pRows*/, int32_t /*nCount*/) { return resultNotSupported; }

    // What the pixel kind decides: the bytes a source row holds and the end of the last strip.
    virtual int32_t BytesPerRow(int32_t nWidth) const { return int32_t((int64_t(nWidth) + 7) / 8); }
    virtual int64_t StripRowEnd() const { return int64_t(m_nRowBytes) * 8; }
    virtual int32_t FillPatternBytes() const { return 1; }
    // The pattern uncovered pixels take: whole bytes of ones or zeros here.
    virtual void SetFill(uint32_t nFill) { m_fillPattern[0] = nFill ? 0xFF : 0x00; }
    // The row the shifted source row is built in, wide enough for the shrink.
    virtual int32_t WorkingBytes() const { return int32_t((int64_t(m_nWidth) + m_nShrink + 7) / 8 + 2); }
    // Which columns (bytes here) give up a pixel when a row shrinks.
    virtual void MarkDropColumns();
    // The source row moved right by s pixels (left for negative s) into the working row.
    virtual void ShiftRow(uint8_t* pWork, const uint8_t* pSrc, int64_t s);
    // The working row shrunk back to the width: the first pixel the fill, then the working pixels
    // but one of each marked column.
    virtual void CompressRow(uint8_t* pDst, const uint8_t* pWork) const;
    // Pixels x0 up to x1 of a ring row into the output row.
    virtual void CopyStrip(uint8_t* pDst, const uint8_t* pSrc, int64_t x0, int64_t x1) const;

    // Marks the columns where the shrink rate, accumulated column by column, passes the threshold;
    // each mark takes the step off.
    void MarkEvenly(size_t nColumns, double dThreshold, double dStep);
    // Stores the sizes and the shear offset; 1 or 2 where both modes refuse the angle, else 0.
    int SetupGeometry(double angle, const RotationParams& params);
    // Output buffer rows beyond a chunk; the ready count restarts with every chunk.
    void AllocateOutput(int32_t nExtraRows);
    // Takes a chunk for Rotate; 0 or 7.
    int AcceptChunk(const uint8_t* pRows, int32_t nCount);
    bool ChunkHasRows() const { return m_nChunkNext < m_nChunkCount; }
    // The chunk's next row in image order (the chunk lies bottom-up), counted as consumed.
    const uint8_t* NextChunkRow();
    // The next output row to fill; none when the buffer is full.
    uint8_t* NextOutputRow();
    // nBytes of the fill pattern.
    void FillBytes(uint8_t* pDst, size_t nBytes) const {
        Repeat(pDst, nBytes, m_fillPattern, size_t(FillPatternBytes()));
    }
    // nBytes made of the pattern over and over.
    static void Repeat(uint8_t* pDst, size_t nBytes, const uint8_t* pPattern, size_t nPattern);

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRowBytes = 0;
    int32_t m_nStride = 0;
    int32_t m_nRowsPerChunk = 0;
    int32_t m_nOffset = 0;
    int32_t m_nOffsetSize = 0;
    int32_t m_nShrink = 0;
    double m_dShrinkRate = 0; // 1 - cos of the shear angle
    int32_t m_nRowsConsumed = 0;
    uint8_t m_fillPattern[3] = {};
    std::vector<uint8_t> m_dropFlags; // per column (per byte of 1-bit rows)

private:
    // The ring row holding the row filled at counter value c.
    uint8_t* RingRow(int64_t c);
    void AssembleStrips(uint8_t* pDst);
    // Pixels the source row filled at counter value c is shifted by.
    int64_t ShiftAt(int64_t c) const;

    bool m_bSetUp = false;
    bool m_bSmooth = false;
    std::vector<int64_t> m_stripEnds;
    int32_t m_nStrips = 0;
    int64_t m_nCounter = 0;
    int64_t m_nTotal = 0;
    double m_dAccumulator = 0;
    std::vector<uint8_t> m_ring;
    std::vector<uint8_t> m_working;
    std::vector<uint8_t> m_paddedRow;
    int32_t m_nRowsPassed = 0;
    const uint8_t* m_pChunk = nullptr;
    int32_t m_nChunkCount = 0;
    int32_t m_nChunkNext = 0;
    std::vector<uint8_t> m_output;
    int32_t m_nOutputCapacity = 0;
    int32_t m_nReady = 0;
};
