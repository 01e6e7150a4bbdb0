/*
 * Turns the stored luma and chroma rows of a Photo CD picture into a bottom-up bitmap block with
 * its header. Load checks the file, the signature and the request in that order, then reads the
 * orientation byte and the picture data. DecodeBase brings the half-size chroma planes up to full
 * size and mixes them with the luma into RGB rows, and TurnedBitmap copies these into the block
 * while turning them. The picture size is fixed at compile time, so the buffers depend on the
 * constants and not on anything read from the file.
 */
#include "tracer/Pcd.h"

#include "tracer/DibHeader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <new>
#include <string_view>

using namespace DibHeader;

namespace {

constexpr std::streamoff kSignatureAt = 2048;
constexpr char kSignature[] = "PCD_IPI";
constexpr std::streamoff kOrientationAt = 0xE02;
constexpr std::streamoff kBaseAt = 0x30000;
constexpr int32_t kPicWidth = CPCD::kBaseWidth;
constexpr int32_t kPicHeight = CPCD::kBaseHeight;
// Two rows of luma, then one row of each chroma for the pair, at half the width.
constexpr size_t kPairBytes = 2 * kPicWidth + kPicWidth;
// A pair takes 2 * 768 + 768 = 2304 bytes, and 256 pairs make 589824.
constexpr size_t kBaseBytes = kPairBytes * (kPicHeight / 2);

// The chroma parts of PhotoYCC to RGB, in 1/65536 and with luma taken as it is.
struct CYccTables {
    std::array<int32_t, 256> redOfC2, greenOfC1, greenOfC2, blueOfC1;
    CYccTables() {
        // Chroma values of 156 (C1) and 137 (C2) add nothing, which leaves grey. A C2 of 147 adds
        // about 13.4 to red, stored as 878682.
        const auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 65536)); };
        for (int i = 0; i < 256; ++i) {
            redOfC2[size_t(i)] = fixed(1.340762 * (i - 137));
            greenOfC1[size_t(i)] = fixed(-0.317038 * (i - 156));
            greenOfC2[size_t(i)] = fixed(-0.682243 * (i - 137));
            blueOfC1[size_t(i)] = fixed(1.632639 * (i - 156));
        }
    }
};

uint8_t Channel(int32_t nLuma, int32_t nChroma) {
    // Adding 32768, half a unit, rounds to the nearest whole value: luma 100 with 878682 gives
    // 113. Sums outside 0 to 255 are common with strong colours and are cut off rather than
    // wrapped.
    const int32_t v = ((nLuma << 16) + nChroma + 32768) >> 16;
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// A chroma value at a picture pixel: the samples sit on the even rows and columns, and the pixels
// between take the rounded mean of their neighbours.
class CChromaPlane {
public:
    static constexpr int32_t kWidth = kPicWidth / 2;
    static constexpr int32_t kHeight = kPicHeight / 2;

    // The samples of one chroma from the row pairs, at its offset inside a pair.
    CChromaPlane(const std::vector<uint8_t>& base, size_t nOffset) : m_samples(size_t(kWidth) * kHeight) {
        for (int32_t p = 0; p < kHeight; ++p)
            std::copy_n(base.data() + size_t(p) * kPairBytes + nOffset, kWidth,
                        m_samples.begin() + std::ptrdiff_t(p) * kWidth);
    }
    uint8_t At(int32_t x, int32_t y) const {
        const int32_t cx = x / 2, cy = y / 2;
        // On an even column both positions are the same sample, so the mean returns it unchanged.
        // At the right edge x = 767 would need sample 384, which does not exist, so 383 is used
        // twice; rows work alike.
        const int32_t cx1 = x % 2 ? std::min(cx + 1, kWidth - 1) : cx;
        const int32_t cy1 = y % 2 ? std::min(cy + 1, kHeight - 1) : cy;
        // The 2 rounds the division: neighbours 10 and 13 in one row count twice each, and 48 / 4
        // gives 12.
        return static_cast<uint8_t>(
            (Sample(cx, cy) + Sample(cx1, cy) + Sample(cx, cy1) + Sample(cx1, cy1) + 2) / 4);
    }

private:
    int Sample(int32_t cx, int32_t cy) const { return m_samples[size_t(cy) * kWidth + size_t(cx)]; }

    std::vector<uint8_t> m_samples;
};

// The Base picture as RGB rows from the top, as it is stored.
std::vector<uint8_t> DecodeBase(const std::vector<uint8_t>& base) {
    // Built on the first call and kept for later ones.
    static const CYccTables tables;
    // Inside a pair C1 starts after the two luma rows, at 1536, and C2 half a row later, at 1920.
    const CChromaPlane c1Plane(base, 2 * kPicWidth);
    const CChromaPlane c2Plane(base, 2 * kPicWidth + kPicWidth / 2);
    std::vector<uint8_t> rgb(size_t(kPicWidth) * kPicHeight * 3);
    for (int32_t y = 0; y < kPicHeight; ++y) {
        // Row 5 is the second row of pair 2, at 2 * 2304 + 768 = 5376.
        const uint8_t* pLuma = base.data() + size_t(y / 2) * kPairBytes + size_t(y % 2) * kPicWidth;
        uint8_t* pOut = rgb.data() + size_t(y) * kPicWidth * 3;
        for (int32_t x = 0; x < kPicWidth; ++x, pOut += 3) {
            const uint8_t c1 = c1Plane.At(x, y), c2 = c2Plane.At(x, y);
            const int32_t nLuma = pLuma[x];
            pOut[0] = Channel(nLuma, tables.redOfC2[c2]);
            pOut[1] = Channel(nLuma, tables.greenOfC1[c1] + tables.greenOfC2[c2]);
            pOut[2] = Channel(nLuma, tables.blueOfC1[c1]);
        }
    }
    return rgb;
}

// The 24-bit packed bitmap of the picture turned counter-clockwise by the quarter turns.
std::vector<uint8_t> TurnedBitmap(const std::vector<uint8_t>& rgb, int nTurns) {
    const bool bUpright = nTurns % 2 == 1;
    const int32_t nOutWidth = bUpright ? kPicHeight : kPicWidth;
    const int32_t nOutHeight = bUpright ? kPicWidth : kPicHeight;
    // Bitmap rows are padded to whole 32-bit units. Here 768 pixels give 2304 bytes and 512 give
    // 1536, both without padding.
    const size_t nStride = ((size_t(nOutWidth) * 24 + 31) / 32) * 4;
    // The header fields not set below stay 0, which for the compression means plain uncompressed
    // pixels.
    std::vector<uint8_t> block(40 + nStride * nOutHeight, 0);
    uint8_t* h = block.data();
    SetU32(h, kSize, 40);
    SetU32(h, kWidth, uint32_t(nOutWidth));
    SetU32(h, kHeight, uint32_t(nOutHeight));
    SetU16(h, kPlanes, 1);
    SetU16(h, kBitCount, 24);
    SetU32(h, kSizeImage, uint32_t(nStride * nOutHeight));
    for (int32_t y = 0; y < nOutHeight; ++y) {
        // Bitmaps keep their bottom row first.
        uint8_t* pOut = block.data() + 40 + size_t(nOutHeight - 1 - y) * nStride;
        for (int32_t x = 0; x < nOutWidth; ++x, pOut += 3) {
            // The mapping runs backwards, from the output pixel to its source, so each output
            // pixel is filled once. With one turn the top left output pixel comes from (767,0),
            // the top right corner of the stored picture.
            int32_t sx = x, sy = y;
            switch (nTurns) {
            case 1:
                sx = kPicWidth - 1 - y;
                sy = x;
                break;
            case 2:
                sx = kPicWidth - 1 - x;
                sy = kPicHeight - 1 - y;
                break;
            case 3:
                sx = y;
                sy = kPicHeight - 1 - x;
                break;
            default:
                break;
            }
            const uint8_t* pIn = rgb.data() + (size_t(sy) * kPicWidth + size_t(sx)) * 3;
            // Bitmaps store blue first, so the channels swap places.
            pOut[0] = pIn[2];
            pOut[1] = pIn[1];
            pOut[2] = pIn[0];
        }
    }
    return block;
}

} // namespace

int CPCD::Load(const std::filesystem::path& path, int nResolution, int nFormat, std::vector<uint8_t>& image) {
    image.clear();
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, error) || !file)
        return unreadable;
    // Seven characters are compared, without the closing zero. A file too short to hold them
    // counts as no image pac.
    char szSignature[sizeof kSignature - 1] = {};
    if (!file.seekg(kSignatureAt) || !file.read(szSignature, sizeof szSignature) ||
        std::string_view(szSignature, sizeof szSignature) != std::string_view(kSignature))
        return noImagePac;
    // Tested after the signature, so a foreign file is reported as such whatever was asked for.
    if (nResolution != kBaseResolution || nFormat != kFormat24Bit)
        return notAvailable;
    char nOrientation = 0;
    // A file that ends too early lacks the picture; a failure for another reason is a read error.
    if (!file.seekg(kOrientationAt) || !file.get(nOrientation))
        return file.eof() ? notAvailable : other;
    try {
        std::vector<uint8_t> base(kBaseBytes);
        if (!file.seekg(kBaseAt) ||
            !file.read(reinterpret_cast<char*>(base.data()), std::streamsize(base.size())))
            return file.eof() ? notAvailable : other;
        // The two low bits of the orientation are the number of quarter turns, which keeps it in
        // the range 0 to 3.
        image = TurnedBitmap(DecodeBase(base), static_cast<uint8_t>(nOrientation) & 3);
    } catch (const std::bad_alloc&) {
        image.clear();
        return noMemory;
    }
    return ok;
}
