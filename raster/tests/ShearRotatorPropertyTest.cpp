// Random turns of every rotator kind and mode, fed in random chunks.
#include "raster/ShearAngles.h"
#include "raster/StandardPalette.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/RotatorKinds.h"
#include "raster/tests/TurnCover.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// Palettes of different build: a grey ramp, the standard colours, random colours, a plane.
std::vector<uint8_t> TestPalette(int nWhich) {
    std::vector<uint8_t> palette(256 * 4, 0);
    std::mt19937 rng{uint32_t(nWhich)};
    for (size_t i = 0; i < 256; ++i) {
        uint8_t* p = &palette[i * 4];
        if (nWhich == 0) {
            p[0] = p[1] = p[2] = uint8_t(i);
        } else if (nWhich == 1) {
            const CStandardColour& c = kStandardPalette[i % kStandardEntries];
            p[0] = c.nBlue, p[1] = c.nGreen, p[2] = c.nRed;
        } else if (nWhich == 2) {
            p[0] = uint8_t(rng()), p[1] = uint8_t(rng()), p[2] = uint8_t(rng());
        } else {
            p[0] = 0, p[1] = uint8_t(i % 16 * 17), p[2] = uint8_t(i / 16 * 17);
        }
    }
    return palette;
}

// The source grid through the rotator in random chunks, each in a buffer of exactly its rows;
// nothing when a chunk is refused.
std::optional<CPixelGrid> Turned(CShearRotator& rotator, const RotationParams& params, const CPixelGrid& src,
                                 int nBits, std::mt19937& rng) {
    const size_t nStride = size_t(rotator.Stride());
    CPixelGrid out{src.nWidth, 0, {}};
    for (int32_t y = 0; y < src.nHeight;) {
        const int32_t n =
            std::min<int32_t>(src.nHeight - y, 1 + int32_t(rng() % uint32_t(params.rowsPerChunk)));
        std::vector<uint8_t> chunk(size_t(n) * nStride, 0);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t x = 0; x < src.nWidth; ++x)
                SetPixelAt(&chunk[size_t(n - 1 - i) * nStride], nBits, x, src.At(x, y + i));
        if (rotator.Rotate(chunk.data(), n) != CShearRotator::resultDone)
            return std::nullopt;
        const int32_t nReady = rotator.ReadyRows();
        for (int32_t i = 0; i < nReady; ++i) {
            const uint8_t* pRow = rotator.OutputRows() + size_t(nReady - 1 - i) * nStride;
            for (int32_t x = 0; x < src.nWidth; ++x)
                out.pixels.push_back(PixelAt(pRow, nBits, x));
            ++out.nHeight;
        }
        y += n;
    }
    return out;
}

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
    return d;
}

} // namespace

TEST(ShearRotator, RandomTurnsKeepTheSizeTheCoverAndTheDirection) {
    std::mt19937 rng(20261219);
    int nTurned = 0;
    for (int nCase = 0; nCase < 160; ++nCase) {
        const auto kind = RotatorKind(nCase % 4);
        const bool bSmooth = kind != kindMono && nCase / 4 % 2 == 1;
        const int nBits = BitsOfKind(kind);
        int32_t w = 1 + int32_t(rng() % 600);
        if (kind == kindMono && w % 8 == 0)
            w += 1 + int32_t(rng() % 7);
        const int32_t h = 1 + int32_t(rng() % 300);
        const double angle = (0.3 + 6.8 * (rng() % 1000) / 999.0) * (rng() % 2 ? 1 : -1);
        // Inverse maps other than the grey ramp's take long to build: one smooth case of each.
        const int nPalette = nCase < 32 ? nCase / 8 : 0;
        const std::vector<uint8_t> palette = TestPalette(nPalette);
        const uint32_t nMask = nBits == 1 ? 1 : nBits == 8 ? 0xFF : 0xFFFFFF;
        RotationParams params;
        params.width = w;
        params.height = h;
        params.fill = rng() & nMask;
        params.rowsPerChunk = 1 + int32_t(rng() % 512);
        params.smooth = bSmooth;
        params.palette = palette.data();
        params.paletteCount = 256;
        const uint32_t nPaper = (params.fill ^ 0x5A5A5A ^ (rng() & 0x0F0F0F)) & nMask;
        const uint32_t nInk = (params.fill ^ 0xC3C3C3) & nMask;
        SCOPED_TRACE(testing::Message()
                     << "case " << nCase << ": kind " << kind << (bSmooth ? " smooth " : " ") << w << "x" << h
                     << " at " << angle << ", chunks of " << params.rowsPerChunk);

        auto pRotator = NewRotator(kind);
        const int nSetup = pRotator->Setup(angle, params);
        const int32_t nOffset = ShearOffset(angle, w);
        if (nOffset == 0) {
            EXPECT_EQ(nSetup, CShearRotator::resultNothingToDo);
            continue;
        }
        if (8 * std::abs(nOffset) > w) {
            EXPECT_EQ(nSetup, CShearRotator::resultAngleTooLarge);
            continue;
        }
        ASSERT_EQ(nSetup, CShearRotator::resultDone);
        ++nTurned;

        // A page of paper turns into paper where it still covers the frame, fill elsewhere.
        const CPixelGrid paper{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), nPaper)};
        const auto turned = Turned(*pRotator, params, paper, nBits, rng);
        ASSERT_TRUE(turned);
        ASSERT_EQ(turned->nHeight, h);
        // Colours of indices, so that palette samples compare as what they show.
        auto shown = [&](uint32_t p) {
            return kind == kindPalette ? uint32_t(palette[p * 4]) | uint32_t(palette[p * 4 + 1]) << 8 |
                                             uint32_t(palette[p * 4 + 2]) << 16
                                       : p;
        };
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = turned->At(x, y);
                if (Covered(angle, w, h, x, y, bSmooth ? 1.5 : 3) && (bSmooth || x > 0)) {
                    ASSERT_EQ(shown(p), shown(nPaper)) << x << ", " << y;
                } else if (!bSmooth) {
                    ASSERT_TRUE(p == nPaper || p == params.fill) << x << ", " << y;
                }
            }

        // A level line across the middle rises to the right for a positive angle. Blends of a palette
        // other than the grey ramp map to any entry, so those only show the cover.
        if (w < 40 || h < 12 || (kind == kindPalette && bSmooth && nPalette != 0))
            continue;
        CPixelGrid line{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), params.fill)};
        for (int32_t x = 0; x < w; ++x)
            line.pixels[size_t(h / 2) * size_t(w) + size_t(x)] = nInk;
        ASSERT_EQ(pRotator->Setup(angle, params), CShearRotator::resultDone);
        const auto turnedLine = Turned(*pRotator, params, line, nBits, rng);
        ASSERT_TRUE(turnedLine);
        ASSERT_EQ(turnedLine->nHeight, h);
        // The row nearest to the ink in the column (a smooth line blurs over two rows).
        auto lineRow = [&](int32_t x) {
            int32_t nBest = -1;
            int nBestDistance = 1 << 30;
            for (int32_t y = 0; y < h; ++y)
                if (const int d = Distance(shown(turnedLine->At(x, y)), shown(nInk)); d < nBestDistance) {
                    nBestDistance = d;
                    nBest = y;
                }
            return nBest;
        };
        const int32_t x0 = w / 2 - w / 8;
        const int32_t x1 = w / 2 + w / 8;
        const int32_t y0 = lineRow(x0);
        const int32_t y1 = lineRow(x1);
        EXPECT_NEAR(y0 - y1, (x1 - x0) * std::tan(angle * 3.14159265358979 / 180), 2.0);
    }
    EXPECT_GE(nTurned, 100);
}
