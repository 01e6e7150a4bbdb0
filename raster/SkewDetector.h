#pragma once
// How far the content of a 1-bit image is tilted: the first ink row of every column, from rows fed
// top to bottom, with a robust iterated straight-line fit through them, as an angle in degrees
// between -45 and +45.

#include <cstdint>
#include <vector>

// A least-squares fit over the points whose residual against the given line is below the tolerance.
// A fit of 10 points or fewer fails: count 0, the line unchanged, and the residual, means and
// deviations holding the raw sums (residuals, x, y, x squared, y squared) instead.
struct LineFit {
    double slope = 0;
    double intercept = 0;
    double tolerance = 0;
    double meanResidual = 0;
    double meanX = 0;
    double meanY = 0;
    double deviationX = 0;
    double deviationY = 0;
    double correlation = 0;
    double sumXY = 0;
    uint32_t count = 0;
};

class CSkewDetector {
public:
    static constexpr uint32_t kNoInk = 0xFFFFFFFF;

    virtual ~CSkewDetector() = default;
    // Starts over for rows of the width padded to the alignment in bytes; ink is the 0 bits when
    // inkIsZero is set; topDown 0 takes buffers in bitmap order (the top row last in memory). 0 for an
    // alignment of 0.
    int Begin(uint32_t nWidth, uint8_t nAlignment, bool bInkIsZero, bool bTopDown);
    // The next count rows of the image, RowStride apart in one buffer.
    int ScanRows(const uint8_t* pRows, uint32_t nCount);
    static uint32_t FitLine(uint32_t x0, uint32_t nCount, const uint32_t* pValues, LineFit& fit);
    void Compute();
    double GetAngle() const;

    uint32_t RowStride() const { return m_nRowStride; }
    // The first row with ink in the column, kNoInk before any.
    uint32_t FirstRow(uint32_t x) const { return m_firstRows[x]; }
    int32_t SlopeNumerator() const { return m_nSlopeNumerator; }
    int32_t SlopeDenominator() const { return m_nSlopeDenominator; }

private:
    // The slope of the content's upper edge, 0 when no line fits it.
    double MeasureSlope() const;

    int32_t m_nSlopeNumerator = 0;
    int32_t m_nSlopeDenominator = 0;
    uint32_t m_nRowsSeen = 0;
    uint32_t m_nMarked = 0;
    uint32_t m_nRowStride = 0;
    uint32_t m_nRowBytes = 0;
    uint32_t m_nWidth = 0;
    std::vector<uint32_t> m_firstRows;
    bool m_bTopDown = true;
    uint8_t m_nInkMask = 0;
};
