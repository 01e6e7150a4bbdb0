#pragma once
// Box means over a square window of n x n pixels, from a ring of rows and running column sums,
// on 8-bit levels: the pixel values themselves (plain) or the grey levels of palette entries, written
// back through the entry that stands for each level. Rows go in one at a time; each row that
// completes a window comes back finished, and rows entered past the height only turn the ring.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CWindowFilter {
public:
    virtual ~CWindowFilter() = default;
    // 0 unless the sizes are positive and n is odd and at least 3; a palette needs its entry count,
    // and none with a count of 0 filters plain values.
    virtual int Init(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette, int nCount,
                     int n);
    // Enters count rows of pRows, stride apart, and writes the finished rows over them from the first;
    // the number finished.
    virtual int32_t Process(uint8_t* pRows, int32_t nCount) = 0;

protected:
    // The output pixel for a pixel of level v whose window has the mean: the mean's own here.
    virtual uint8_t Output(int /*v*/, int nMean) const { return Inverse(nMean); }
    int32_t FilterRows(uint8_t* pRows, int32_t nCount);
    uint8_t Inverse(int nLevel) const { return m_inverse[size_t(nLevel)]; }

private:
    void FinishRow(uint8_t* pDst);

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nStride = 0;
    int32_t m_nEntered = 0;
    int32_t m_nDelivered = 0;
    int m_n = 0;
    int m_nHalf = 0;
    std::vector<std::vector<uint8_t>> m_ring; // image row y in buffer y mod (n + 1), as levels
    std::vector<int32_t> m_columnSums;
    std::array<uint8_t, 256> m_levels{};
    std::array<uint8_t, 256> m_inverse{};
};

class CIndexSmoothFilter : public CWindowFilter {
public:
    int32_t Process(uint8_t* pRows, int32_t nCount) override { return FilterRows(pRows, nCount); }
};

// Levels pushed away from their window's mean by amount / 5 of the difference, where it passes the
// threshold (0: everywhere).
class CIndexSharpenFilter : public CWindowFilter {
public:
    int32_t Process(uint8_t*, int32_t) override { return 0; }
    virtual int Setup(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette, int nCount,
                      int n, int nAmount, int nThreshold);
    int32_t SharpenRows(uint8_t* pRows, int32_t nCount) { return FilterRows(pRows, nCount); }

protected:
    uint8_t Output(int v, int nMean) const override;

private:
    int m_nAmount = 5;
    int m_nThreshold = 0;
};
