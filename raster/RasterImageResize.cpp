// The operations of the image base that make a new image of the same kind by streaming rows:
// scaling, fitting with three resamplers, cropping and copying a rectangle out.
#include "common/MemoryException.h"
#include "common/NotSupportedException.h"
#include "raster/BicubicWeights.h"
#include "raster/RasterImage.h"
#include "raster/RowStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Running out of memory is reported as the program's own exception, as in Paste. The zero fill
// gives row padding a defined value.
std::vector<uint8_t> NewRow(size_t nBytes) {
    try {
        return std::vector<uint8_t>(nBytes, 0);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

void Advance(CProgressSink* pProgress, int nBy) {
    if (pProgress)
        pProgress->OffsetPos(nBy);
}

} // namespace

// The new object comes from NewInstance and takes this image's colour table, if it has one, and
// its ink. Null means that Create refused; callers pass that on to their own caller.
std::unique_ptr<CRasterImage> CRasterImage::CreateLike(int32_t nWidth, int32_t nHeight, int nRotation,
                                                       bool bInverted, bool bMirrored, int nRowOrder) const {
    auto pImage = NewInstance();
    const CDibInfo* pInfo = GetDibInfo();
    if (!pImage->Create(nWidth, nHeight, pInfo ? pInfo->ColourTable() : nullptr, nRotation, bInverted,
                        bMirrored, ShrinkModeFor(bInverted), m_bPreviewsWanted, nRowOrder))
        return nullptr;
    CopyInkTo(*pImage);
    return pImage;
}

// Picks one source pixel for each destination pixel without blending, so it works at any pixel
// depth. Ten pixels to three takes 0, 3 and 6; two to five takes 0, 0, 0, 1, 1. The product is
// 64-bit because two large widths would overflow 32 bits.
void CRasterImage::ResampleRow(uint8_t* pDst, const uint8_t* pSrc, int32_t nDstCount,
                               int32_t nSrcCount) const {
    for (int32_t j = 0; j < nDstCount; ++j)
        m_pPrototype->CopyPixel(pDst, j, pSrc, int32_t(int64_t(j) * nSrcCount / nDstCount));
}

namespace {

// The source elements of destination element k: its group when shrinking, else the one it samples.
void SourceRange(int32_t k, int32_t nDst, int32_t nSrc, int32_t& nFirst, int32_t& nEnd) {
    // Both bounds are rounded up, so the groups meet without gap or overlap and none is empty. Ten
    // elements to three give 0-3, 4-6 and 7-9.
    if (nSrc > nDst) {
        nFirst = int32_t((int64_t(k) * nSrc + nDst - 1) / nDst);
        nEnd = int32_t((int64_t(k + 1) * nSrc + nDst - 1) / nDst);
    } else {
        nFirst = int32_t(int64_t(k) * nSrc / nDst);
        nEnd = nFirst + 1;
    }
}

} // namespace

// Reduces a block of pixels in both directions at once. Modes from 2 up keep the pixel of lowest
// PixelRank in each group, so the mode decides which pixels survive; lower modes just sample. Each
// side is treated on its own, so one may shrink while the other grows.
void CRasterImage::ShrinkBlock(uint8_t* pDst, int32_t nDstWidth, int32_t nDstHeight, const uint8_t* pSrc,
                               int32_t nSrcWidth, int32_t nSrcHeight, int nMode) const {
    const CBandBuffer& pixels = *m_pPrototype;
    const size_t nDstStride = size_t(pixels.RowStride(nDstWidth));
    const size_t nSrcStride = size_t(pixels.RowStride(nSrcWidth));
    const bool bRanked = nMode >= 2;
    for (int32_t ky = 0; ky < nDstHeight; ++ky) {
        int32_t y0 = 0;
        int32_t y1 = 0;
        SourceRange(ky, nDstHeight, nSrcHeight, y0, y1);
        uint8_t* pOut = pDst + size_t(ky) * nDstStride;
        for (int32_t kx = 0; kx < nDstWidth; ++kx) {
            int32_t x0 = 0;
            int32_t x1 = 0;
            SourceRange(kx, nDstWidth, nSrcWidth, x0, x1);
            if (!bRanked) { // the last of the group
                pixels.CopyPixel(pOut, kx, pSrc + size_t(y1 - 1) * nSrcStride, x1 - 1);
                continue;
            }
            int nBest = INT32_MAX;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) {
                    const uint8_t* pRow = pSrc + size_t(y) * nSrcStride;
                    // The comparison is strict, so among equal ranks the first pixel found, from
                    // the first row of the group on, is kept.
                    if (const int nRank = PixelRank(pixels.PixelValue(pRow, x), nMode); nRank < nBest) {
                        nBest = nRank;
                        pixels.CopyPixel(pOut, kx, pRow, x);
                    }
                }
        }
    }
}

// Applies the kind's own block mode. The buffer has one row more than ShrinkBlock fills, and that
// row stays zero; the result's rows are in the same order as the source's.
std::vector<uint8_t> CRasterImage::ScaledBlock(const uint8_t* pSrc, int32_t nSrcWidth, int32_t nSrcHeight,
                                               int32_t nWidth, int32_t nHeight) const {
    std::vector<uint8_t> block = NewRow(size_t(nHeight + 1) * size_t(m_pPrototype->RowStride(nWidth)));
    ShrinkBlock(block.data(), nWidth, nHeight, pSrc, nSrcWidth, nSrcHeight, BlockShrinkMode());
    return block;
}

// The base measures nothing: it returns 0 and leaves the caller's angle untouched.
int CRasterImage::DetectSkew(double*, CProgressSink*) {
    return 0;
}

// The one-row counterpart of ShrinkBlock. Ranking needs groups of pixels, so the sampling modes
// and any row that does not shrink go to ResampleRow instead.
void CRasterImage::ShrinkRow(uint8_t* pDst, const uint8_t* pSrc, int32_t nDstCount, int32_t nSrcCount,
                             int nMode) const {
    if (nMode == 0 || nMode == 1 || nSrcCount <= nDstCount) {
        ResampleRow(pDst, pSrc, nDstCount, nSrcCount);
        return;
    }
    const CBandBuffer& pixels = *m_pPrototype;
    int32_t j = 0;
    pixels.CopyPixel(pDst, 0, pSrc, 0);
    int nBest = PixelRank(pixels.PixelValue(pSrc, 0), nMode);
    int64_t a = 0;
    for (int32_t i = 0; i < nSrcCount; ++i) {
        const int nRank = PixelRank(pixels.PixelValue(pSrc, i), nMode);
        // The accumulator gains nDstCount for each source pixel, and reaching nSrcCount opens the
        // next group. For ten to three it stands at 12 before pixel 4 and, after wrapping to 1,
        // the third group opens at pixel 7: the same groups as SourceRange gives.
        if (a >= nSrcCount) {
            a -= nSrcCount;
            pixels.CopyPixel(pDst, ++j, pSrc, i);
            nBest = nRank;
        } else if (nRank < nBest) {
            pixels.CopyPixel(pDst, j, pSrc, i);
            nBest = nRank;
        }
        a += nDstCount;
    }
    while (++j < nDstCount)
        pixels.CopyPixel(pDst, j, pSrc, nSrcCount - 1);
}

// Stretches to exactly the given size, each side by its own factor, so proportions may change; the
// Resize family keeps them and fills the rest.
std::unique_ptr<CRasterImage> CRasterImage::ScaleTo(int32_t nWidth, int32_t nHeight,
                                                    CProgressSink* pProgress) {
    auto pImage = CreateLike(nWidth, nHeight, 0, false, false, 0);
    if (!pImage)
        return nullptr;
    CRowStream stream(*this, *pImage);
    std::vector<uint8_t> src = NewRow(size_t(m_nRowStride));
    std::vector<uint8_t> out = NewRow(size_t(pImage->RowStride()));
    // Source row floor (y x H / h) for output row y, by an accumulator.
    int64_t a = m_nHeight;
    // When the height does not shrink, the loop below reads nothing before the first output row,
    // so the first source row must be fetched here.
    if (m_nHeight <= nHeight)
        stream.Read(src.data());
    for (int32_t y = 0; y < nHeight; ++y) {
        for (; nHeight < a; a -= nHeight)
            stream.Read(src.data());
        ResampleRow(out.data(), src.data(), nWidth, m_nWidth);
        stream.Put(out.data());
        Advance(pProgress, 1);
        a += m_nHeight;
    }
    return pImage;
}

// The common frame of the three fitting calls: it fits the picture into the new size with its
// proportions kept and fills the margins. The resampler gets the source row at or above the output
// row, the fraction towards the next in 256ths, and a function to fetch rows.
template <typename RowResampler>
std::unique_ptr<CRasterImage> CRasterImage::Resize(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                   bool bCentre, CProgressSink* pProgress, int nTaps,
                                                   RowResampler resample) {
    auto pImage = CreateLike(nWidth, nHeight, 0, false, false, 0);
    if (!pImage)
        return nullptr;
    // The smaller factor makes both sides fit: 400 x 300 into 200 x 200 scales by 0.5 to 200 x
    // 150, and centring leaves 25 rows above and below. The clamp keeps at least one pixel of a
    // very narrow picture.
    const double scale = std::min(double(nWidth) / m_nWidth, double(nHeight) / m_nHeight);
    const int32_t w = std::clamp(int32_t(m_nWidth * scale + 0.5), 1, nWidth);
    const int32_t h = std::clamp(int32_t(m_nHeight * scale + 0.5), 1, nHeight);
    const int32_t nLeft = bCentre ? (nWidth - w) / 2 : 0;
    const int32_t nTop = bCentre ? (nHeight - h) / 2 : 0;
    CRowStream stream(*this, *pImage);
    std::vector<uint8_t> out = NewRow(size_t(pImage->RowStride()));
    std::vector<uint8_t> part = NewRow(size_t(pImage->RowStride()) + 4);
    // The source rows around the current one, kept in a ring of nTaps rows.
    std::vector<std::vector<uint8_t>> ring(static_cast<size_t>(nTaps));
    for (auto& row : ring)
        row = NewRow(size_t(m_nRowStride));
    int32_t nRead = 0;
    // Row k stays in slot k % nTaps until row k + nTaps overwrites it, so a resampler must not ask
    // for a row nTaps or more behind the newest one read. The source can only be read forwards, so
    // rows skipped when shrinking pass through the ring too. Rows beyond either edge repeat the
    // edge row.
    const auto sourceRow = [&](int32_t k) -> const uint8_t* {
        k = std::clamp(k, 0, m_nHeight - 1);
        for (; nRead <= k; ++nRead)
            stream.Read(ring[size_t(nRead % nTaps)].data());
        return ring[size_t(k % nTaps)].data();
    };
    const auto putFill = [&](int32_t nRows) {
        pImage->Prototype().FillRow(out.data(), nFill, nWidth);
        for (int32_t i = 0; i < nRows; ++i) {
            stream.Put(out.data());
            Advance(pProgress, 1);
        }
    };
    // Needed even when there is no top margin: it also leaves the fill in the output row, and the
    // loop then overwrites only the picture's span, so the side margins keep their colour.
    putFill(nTop);
    int32_t sy = 0;
    int64_t a = 0;
    // sy is the whole part of y x H / h and a its remainder. Enlarging 100 rows to 400, output row
    // 1 has sy 0 and a 100, a fraction of 64; output row 4 has sy 1 and fraction 0.
    for (int32_t y = 0; y < h; ++y) {
        // The resamplers write from pixel 0, so the row is made apart and then moved to its left
        // margin.
        resample(part.data(), w, sourceRow, sy, int(a * 256 / h));
        pImage->Prototype().PutRowSpan(out.data(), nLeft, nLeft + w, part.data());
        stream.Put(out.data());
        Advance(pProgress, 1);
        for (a += m_nHeight; a >= h; a -= h)
            ++sy;
    }
    putFill(nHeight - nTop - h);
    return pImage;
}

// One row in the ring is enough, as sy never goes back. The fraction is ignored, and since pixels
// are copied whole this is the only fit that accepts fewer than 8 bits per pixel.
std::unique_ptr<CRasterImage> CRasterImage::ResizeNearest(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                          bool bCentre, CProgressSink* pProgress) {
    return Resize(nWidth, nHeight, nFill, bCentre, pProgress, 1,
                  [this](uint8_t* pDst, int32_t w, auto& sourceRow, int32_t sy, int) {
                      ResampleRow(pDst, sourceRow(sy), w, m_nWidth);
                  });
}

std::unique_ptr<CRasterImage> CRasterImage::ResizeBicubic(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                          bool bCentre, CProgressSink* pProgress) {
    // The interpolation works on whole bytes; below 8 bits the channel count, bits divided by 8,
    // would be 0.
    if (m_pPrototype->BitsPerPixel() < 8)
        return nullptr;
    return Resize(
        nWidth, nHeight, nFill, bCentre, pProgress, 4,
        [this](uint8_t* pDst, int32_t w, auto& sourceRow, int32_t sy, int f) {
            // The four rows fill the ring exactly, so they must be asked for in rising order: for
            // sy 5, rows 4 to 7 lie in slots 0 to 3.
            const uint8_t* rows[4] = {sourceRow(sy - 1), sourceRow(sy), sourceRow(sy + 1), sourceRow(sy + 2)};
            // How far each of the four rows lies from the sampled position, in 256ths of a row: a
            // fraction of 64 gives 320, 64, 192 and 448.
            const int distances[4] = {f + 256, f, 256 - f, 512 - f};
            ResampleRowBicubic(pDst, w, rows, m_nWidth, distances, m_nWidth - 1);
        });
}

std::unique_ptr<CRasterImage> CRasterImage::ResizeBilinear(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                           bool bCentre, CProgressSink* pProgress) {
    if (m_pPrototype->BitsPerPixel() < 8)
        return nullptr;
    return Resize(nWidth, nHeight, nFill, bCentre, pProgress, 2,
                  [this](uint8_t* pDst, int32_t w, auto& sourceRow, int32_t sy, int f) {
                      // The weights passed below are in reverse order to these rows: f belongs to
                      // the second row, 256 - f to the first.
                      const uint8_t* rows[2] = {sourceRow(sy), sourceRow(sy + 1)};
                      ResampleRowBilinear(pDst, w, rows, m_nWidth, f, 256 - f);
                  });
}

void CRasterImage::ResampleRowBicubic(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[4],
                                      int32_t nSrcCount, const int yDistances[4], int32_t nLastIndex) const {
    InterpolateBicubic(pDst, nDstCount, rows, nSrcCount, yDistances, nLastIndex,
                       m_pPrototype->BitsPerPixel() / 8);
}

// Each output channel is a weighted sum of 4 x 4 source pixels around the sampled position. The
// horizontal position advances as the vertical one does in Resize, with x as the whole part and a
// as the remainder.
void CRasterImage::InterpolateBicubic(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[4],
                                      int32_t nSrcCount, const int yDistances[4], int32_t nLastIndex,
                                      int nChannels) {
    int32_t x = 0;
    int64_t a = 0;
    for (int32_t i = 0; i < nDstCount; ++i) {
        const int f = int(a * 256 / nDstCount);
        // Columns past either end repeat the edge pixel, so nothing outside the row is read.
        const int32_t columns[4] = {std::max(x - 1, 0), std::min(x, nLastIndex), std::min(x + 1, nLastIndex),
                                    std::min(x + 2, nLastIndex)};
        const int xDistances[4] = {f + 256, f, 256 - f, 512 - f};
        // The truncated weights do not add up to 256 exactly; dividing by their sum keeps flat areas flat.
        int64_t nWeights = 0;
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                nWeights += BicubicWeight(yDistances[j], xDistances[k]);
        for (int c = 0; c < nChannels; ++c) {
            int64_t nSum = 0;
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k)
                    nSum += int64_t(BicubicWeight(yDistances[j], xDistances[k])) *
                            rows[j][size_t(columns[k]) * size_t(nChannels) + size_t(c)];
            // The result is kept in 256ths until the final shift. For a flat area of 100 with
            // weights adding up to 250, the sum is 25000, the quotient 25600 and the pixel 100;
            // shifting the sum alone would give 97. The test avoids a division by zero, and the
            // clamp holds results below 0 or above 255 at the limits.
            const int64_t nValue = nWeights > 0 ? (nSum * 256 + nWeights / 2) / nWeights : nSum;
            pDst[size_t(i) * size_t(nChannels) + size_t(c)] =
                uint8_t(std::clamp<int64_t>(nValue, 0, 0xFF00) >> 8);
        }
        for (a += nSrcCount; a >= nDstCount; a -= nDstCount)
            ++x;
    }
}

void CRasterImage::ResampleRowBilinear(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[2],
                                       int32_t nSrcCount, int nWeight0, int nWeight1) const {
    InterpolateBilinear(pDst, nDstCount, rows, nSrcCount, nWeight0, nWeight1,
                        m_pPrototype->BitsPerPixel() / 8);
}

// Blends the two nearest pixels in each direction, also when shrinking, where the pixels between
// samples are passed over. nWeight0 applies to rows[1] and nWeight1 to rows[0]; together they must
// make 256.
void CRasterImage::InterpolateBilinear(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[2],
                                       int32_t nSrcCount, int nWeight0, int nWeight1, int nChannels) {
    int32_t x = 0;
    int64_t a = 0;
    for (int32_t i = 0; i < nDstCount; ++i) {
        const int f = int(a * 256 / nDstCount);
        // The last column has no right neighbour and is blended with itself.
        const int32_t x1 = x > nSrcCount - 2 ? x : x + 1;
        for (int c = 0; c < nChannels; ++c) {
            const auto at = [&](int nRow, int32_t nX) {
                return int64_t(rows[nRow][size_t(nX) * size_t(nChannels) + size_t(c)]);
            };
            // Both directions weigh in 256ths, hence the shift by 16. Pixels 100 and 200 with f 64
            // give 32000 in each row; with row weights adding up to 256 the result is 125.
            const int64_t v = ((at(1, x) * (256 - f) + at(1, x1) * f) * nWeight0 +
                               (at(0, x) * (256 - f) + at(0, x1) * f) * nWeight1) >>
                              16;
            pDst[size_t(i) * size_t(nChannels) + size_t(c)] = uint8_t(std::min<int64_t>(v, 255));
        }
        for (a += nSrcCount; a >= nDstCount; a -= nDstCount)
            ++x;
    }
}

// Hands the rectangle's rows to the sink one by one from the top. False means that the sink was
// never called. The sink may change the row in place, as it is gathered anew each time.
template <typename RowSink>
bool CRasterImage::WalkRect(const CDeviceRect& given, CProgressSink* pProgress, RowSink sink) {
    // Sizes inverted or outside the image are refused, never walked.
    if (m_bWriting || m_cells.empty() || given.left < 0 || given.top < 0 || given.right > m_nWidth ||
        given.bottom > m_nHeight || given.left >= given.right || given.top >= given.bottom ||
        !std::all_of(m_cells.begin(), m_cells.end(), [](const auto& p) { return p != nullptr; }))
        return false;
    CDeviceRect rect = given;
    if (m_bMirroredWorking)
        rect =
            CDeviceRect{m_nWidth - given.left, given.top, m_nWidth - given.right, given.bottom}.Normalized();
    EndPutRows(true); // a read in progress ends
    std::vector<uint8_t> row = NewRow(size_t(m_pPrototype->RowStride(rect.right - rect.left)) + 4);
    std::vector<uint8_t> part = NewRow(size_t(m_pPrototype->RowStride(kCellSize)) + 4);
    ForEachCellRow(rect, pProgress, [&](const std::vector<CBandBuffer*>& cells, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            const int32_t nDone = GatherRow(cells, rect, y, row.data(), part.data());
            sink(row.data(), nDone);
        }
    });
    return true;
}

std::unique_ptr<CRasterImage> CRasterImage::Crop(const CDeviceRect& rect, CProgressSink* pProgress) {
    // Checked here as well as in WalkRect, so that no image is created for a rectangle that would
    // be refused.
    if (rect.left < 0 || rect.top < 0 || rect.right > m_nWidth || rect.bottom > m_nHeight || rect.IsEmpty() ||
        m_bWriting)
        return nullptr;
    // The new image takes over the inverted and mirrored state, so the rows can be appended just
    // as they are gathered.
    auto pImage = CreateLike(rect.right - rect.left, rect.bottom - rect.top, 0, m_bInvertedWorking,
                             m_bMirroredWorking, 0);
    if (!pImage)
        return nullptr;
    const bool bWalked = WalkRect(rect, pProgress, [&](const uint8_t* pRow, int32_t) {
        if (pImage->AppendRows(pRow, 1) != 1)
            throw CNotSupportedException();
    });
    // The walk can still be refused, for instance when a cell is missing; the writing is then
    // ended as failed and the new image dropped.
    pImage->EndPutRows(bWalked);
    return bWalked ? std::move(pImage) : nullptr;
}

// Writes the rectangle last row first, the order PastePixels takes. The destination needs room for
// the height times RowStride of the width, as whole strides are copied.
int CRasterImage::CopyRectBits(const CDeviceRect& rect, uint8_t* pDst, CProgressSink* pProgress) {
    if (!pDst)
        return 0;
    const size_t nStride = size_t(m_pPrototype->RowStride(rect.right - rect.left));
    int32_t nRow = rect.bottom - rect.top;
    return WalkRect(rect, pProgress,
                    [&](uint8_t* pRow, int32_t nPixels) {
                        // Undoes the working inversion in the row buffer, so the image's own cells
                        // stay as they are.
                        if (m_bInvertedWorking)
                            m_pPrototype->CopyInverted(pRow, pRow, nPixels);
                        std::memcpy(pDst + size_t(--nRow) * nStride, pRow, nStride);
                    })
               ? 1
               : 0;
}
