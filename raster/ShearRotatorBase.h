#pragma once
// The shear rotator of whole-byte pixels: 8-bit grey here, and the pixel size of the subclasses.
// Its smooth mode samples a window of rows around the turned position of every output pixel.

#include "raster/ShearRotator.h"

class CShearRotatorBase : public CShearRotator {
public:
    CShearRotatorBase() : CShearRotatorBase(1, 1) {}

protected:
    // Source pixels of nPixelBytes, kept in the smooth window as pixels of nWindowPixelBytes.
    CShearRotatorBase(int32_t nPixelBytes, int32_t nWindowPixelBytes)
        : m_nPixelBytes(nPixelBytes), m_nWindowPixelBytes(nWindowPixelBytes) {}

    int SetupSmooth(double angle, const RotationParams& params) override;
    int RotateSmooth(const uint8_t* pRows, int32_t nCount) override;

    int32_t BytesPerRow(int32_t nWidth) const override { return nWidth * m_nPixelBytes; }
    int64_t StripRowEnd() const override { return m_nWidth; }
    int32_t FillPatternBytes() const override { return m_nPixelBytes; }
    void SetFill(uint32_t nFill) override;
    int32_t WorkingBytes() const override;
    void MarkDropColumns() override;
    void ShiftRow(uint8_t* pWork, const uint8_t* pSrc, int64_t s) override;
    void CompressRow(uint8_t* pDst, const uint8_t* pWork) const override;
    void CopyStrip(uint8_t* pDst, const uint8_t* pSrc, int64_t x0, int64_t x1) const override;

    // A source row into the window at its left margin, and a sampled row into the output.
    virtual void LoadWindowRow(uint8_t* pDst, const uint8_t* pSrc) const;
    virtual void SmoothRowInto(uint8_t* pOut, int32_t y) { SampleRow(pOut, y); }
    // Output row y sampled from the window, in window pixels.
    void SampleRow(uint8_t* pDst, int32_t y);
    // Every window row filled with the window's fill pixel.
    void ResetWindow();

    const int32_t m_nPixelBytes;
    const int32_t m_nWindowPixelBytes;
    uint8_t m_windowFill[3] = {};

private:
    template <int nChannels> void SampleRowOf(uint8_t* pDst, int32_t y);
    uint8_t* WindowRow(int32_t r);

    double m_dCos = 1;
    double m_dSin = 0;
    int32_t m_nMarginX = 0;      // window columns left of the source row
    int32_t m_nMarginY = 0;      // window rows above source row 0 for output row 0
    int32_t m_nWindowPixels = 0; // per window row
    int32_t m_nWindowStride = 0;
    int32_t m_nWindowRows = 0;
    int32_t m_nWindowStart = 0; // the ring slot of window row 0
    int32_t m_nWindowFilled = 0;
    int32_t m_nOutputRow = 0;
    std::vector<uint8_t> m_window;
    std::vector<const uint8_t*> m_windowRows;
};
