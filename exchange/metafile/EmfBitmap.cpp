/*
 * Describes a packed bitmap for drawing, pointing at the rows as given where their form allows and
 * otherwise widening them into a buffer of its own. Both entry points go through Load, which reads
 * the header, sets size, direction and colour table, then picks a reader by compression. The
 * readers rely on those fields being set and add the format, stride and row pointer. A failed load
 * leaves an empty description, and a new load may replace the buffer an earlier result points
 * into.
 */
#include "exchange/metafile/EmfBitmap.h"

#include "exchange/metafile/DibBitFields.h"
#include "exchange/metafile/DibRle.h"
#include "raster/LittleEndian.h"

#include <cstdlib>
#include <optional>

namespace {

enum : uint32_t { biRgb = 0, biRle8 = 1, biRle4 = 2, biBitFields = 3 };
// The red, green and blue masks follow a 40-byte header, or sit at the same place inside a
// longer one.
constexpr size_t kMasksAt = 40;
constexpr size_t kMasksEnd = kMasksAt + 12;
// Compressed rows can stand for far more pixels than they take: their widened copy is bounded.
constexpr int64_t kMaxDecodedPixels = int64_t{1} << 26;

} // namespace

bool CEmfBitmap::Read(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits) {
    return Load(pInfo, nInfo, pBits, nBits, std::nullopt);
}

bool CEmfBitmap::ReadRows(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits,
                          int32_t nRows) {
    return Load(pInfo, nInfo, pBits, nBits, nRows);
}

bool CEmfBitmap::Load(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits,
                      std::optional<int32_t> nRows) {
    m_bitmap = {};
    if (!pInfo || !pBits || !m_info.SetFromHeader(pInfo, nInfo))
        return false;
    const int64_t w = m_info.Width();
    // A band's row count takes the place of the header's height, while the direction still comes
    // from the header's sign. Taking the absolute value in 64 bits turns INT32_MIN into
    // 2147483648, which the range test below refuses.
    const int64_t h = nRows ? *nRows : std::llabs(int64_t{m_info.Height()});
    if (w <= 0 || w > INT32_MAX || h <= 0 || h > INT32_MAX || m_info.Height() == 0)
        return false;
    m_bitmap.m_nWidth = int32_t(w);
    m_bitmap.m_nHeight = int32_t(h);
    m_bitmap.m_bBottomUp = m_info.Height() > 0;
    m_bitmap.m_pColorTable = m_info.ColourTable();
    m_bitmap.m_nColorCount = m_info.ColourCount();
    const uint32_t nCompression = m_info.Compression();
    const bool bOk = nCompression == biRle8 || nCompression == biRle4
                         ? ReadCompressed(pBits, nBits)
                         : ReadUncompressed(pInfo, nInfo, pBits, nBits);
    if (!bOk || !m_bitmap.IsValid()) {
        m_bitmap = {};
        return false;
    }
    return true;
}

bool CEmfBitmap::ReadCompressed(const uint8_t* pBits, size_t nBits) {
    const int nBitCount = m_info.Compression() == biRle8 ? 8 : 4;
    const int32_t w = m_bitmap.m_nWidth;
    const int32_t h = m_bitmap.m_nHeight;
    // The stride is the width rounded up to a multiple of 4, so 5 pixels take 8 bytes. The size
    // limit below is tested ahead of the decoder, which allocates stride times height at once.
    const int32_t nStride = int32_t((int64_t{w} + 3) / 4 * 4);
    // Runs are stored bottom-up only.
    if (m_info.BitCount() != nBitCount || !m_bitmap.m_bBottomUp || nBits == 0 ||
        int64_t{nStride} * h > kMaxDecodedPixels ||
        !DecodeDibRle(pBits, nBits, nBitCount, w, h, nStride, m_converted))
        return false;
    m_bitmap.m_format = CDeviceBitmap::Format::indexed8;
    m_bitmap.m_nStride = nStride;
    m_bitmap.m_pBits = m_converted.data();
    return true;
}

bool CEmfBitmap::ReadUncompressed(const uint8_t* pInfo, size_t nInfo, const uint8_t* pBits, size_t nBits) {
    const int nBitCount = m_info.BitCount();
    const uint32_t nCompression = m_info.Compression();
    const int64_t w = m_bitmap.m_nWidth;
    const int64_t h = m_bitmap.m_nHeight;
    // Stored rows are padded to whole 32-bit words.
    const int64_t nStride = (w * nBitCount + 31) / 32 * 4;
    // The stride is tested first because a bit count of 0 makes it 0, which must not reach the
    // division. Dividing also avoids forming height times stride: 100 bytes at a stride of 32 hold
    // 3 rows.
    if (nStride <= 0 || nStride > INT32_MAX || h > int64_t(nBits) / nStride)
        return false;
    m_bitmap.m_nStride = int32_t(nStride);
    m_bitmap.m_pBits = pBits;
    // 16-bit pixels come here even without masks and then take the 5-5-5 fields; uncompressed
    // 32-bit pixels without masks go on to the switch.
    if (nCompression == biBitFields || nBitCount == 16) {
        std::optional<CDibBitFields> fields;
        if (nCompression == biRgb)
            fields = CDibBitFields::Rgb555();
        else if (nCompression == biBitFields && nInfo >= kMasksEnd)
            fields = CDibBitFields::FromMasks(GetLe32(pInfo + kMasksAt), GetLe32(pInfo + kMasksAt + 4),
                                              GetLe32(pInfo + kMasksAt + 8), nBitCount);
        if (!fields)
            return false;
        m_bitmap.m_format = CDeviceBitmap::Format::bgrx32;
        // Plain masks describe the byte order the rows already have, so the rows are used in place
        // with their stored stride.
        if (nBitCount == 32 && fields->IsPlain32())
            return true;
        fields->Convert(pBits, int32_t(w), int32_t(h), nStride, nBitCount, m_converted);
        m_bitmap.m_nStride = int32_t(w * 4);
        m_bitmap.m_pBits = m_converted.data();
        return true;
    }
    if (nCompression != biRgb)
        return false;
    switch (nBitCount) {
    case 1:
        m_bitmap.m_format = CDeviceBitmap::Format::mono1;
        return true;
    case 4: {
        // The widened rows get a stride of their own: 5 pixels take 4 stored bytes but 8 here. The
        // left pixel of a pair is the high half, so a first byte of 0x3A gives 3, then 10.
        const int64_t nWide = (w + 3) / 4 * 4;
        m_converted.assign(size_t(nWide * h), 0);
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                const uint8_t nPair = pBits[y * nStride + x / 2];
                m_converted[size_t(y * nWide + x)] = x % 2 ? nPair & 0x0F : nPair >> 4;
            }
        m_bitmap.m_format = CDeviceBitmap::Format::indexed8;
        m_bitmap.m_nStride = int32_t(nWide);
        m_bitmap.m_pBits = m_converted.data();
        return true;
    }
    case 8:
        m_bitmap.m_format = CDeviceBitmap::Format::indexed8;
        return true;
    case 24:
        m_bitmap.m_format = CDeviceBitmap::Format::bgr24;
        return true;
    case 32:
        m_bitmap.m_format = CDeviceBitmap::Format::bgrx32;
        return true;
    default:
        return false;
    }
}
