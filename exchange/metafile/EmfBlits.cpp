#include "exchange/metafile/EmfBitmap.h"
#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRecordTypes.h"

namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kNotSrcCopy = 0x00330008;
constexpr uint32_t kPatCopy = 0x00F00021;
constexpr uint32_t kBlackness = 0x00000042;
constexpr uint32_t kWhiteness = 0x00FF0062;
constexpr uint32_t kRgbColours = 0;

bool FitsInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

} // namespace

bool CEmfPlayer::PlayBitmap(uint32_t nType, size_t nOffset, uint32_t nSize) {
    // Where each record keeps its fields: the destination's x, y, width and height, the source's x,
    // y, width and height (one size where the record has one), the rop (0: a plain copy), the colour
    // usage and the four bitmap fields.
    struct CLayout {
        uint32_t nMinSize;
        int dest[4];
        int source[4];
        int nRop, nUsage, nBitmap;
    };
    static constexpr CLayout kStretchDiBits{80, {24, 28, 72, 76}, {32, 36, 40, 44}, 68, 64, 48};
    static constexpr CLayout kBitBlt{100, {24, 28, 32, 36}, {44, 48, 32, 36}, 40, 80, 84};
    static constexpr CLayout kStretchBlt{108, {24, 28, 32, 36}, {44, 48, 100, 104}, 40, 80, 84};
    static constexpr CLayout kSetDiBits{76, {24, 28, 40, 44}, {32, 36, 40, 44}, 0, 64, 48};
    const CLayout* pLayout = nType == emrStretchDiBits       ? &kStretchDiBits
                             : nType == emrBitBlt            ? &kBitBlt
                             : nType == emrStretchBlt        ? &kStretchBlt
                             : nType == emrSetDiBitsToDevice ? &kSetDiBits
                                                             : nullptr;
    if (!pLayout)
        return false;
    const CLayout& at = *pLayout;
    if (nSize < at.nMinSize)
        return true;
    auto field = [&](int nAt) { return int64_t{m_bytes.I32(nOffset + size_t(nAt))}; };
    const int64_t xDest = field(at.dest[0]);
    const int64_t yDest = field(at.dest[1]);
    const int64_t nRight = xDest + field(at.dest[2]);
    const int64_t nBottom = yDest + field(at.dest[3]);
    if (!FitsInt32(nRight) || !FitsInt32(nBottom))
        return true;
    const CDeviceRect rcDest{int32_t(xDest), int32_t(yDest), int32_t(nRight), int32_t(nBottom)};
    const uint32_t nRop = at.nRop ? m_bytes.U32(nOffset + size_t(at.nRop)) : kSrcCopy;
    const bool bDib = nType == emrStretchDiBits || nType == emrSetDiBitsToDevice;
    // The blits without a source bitmap paint the rectangle.
    const uint64_t nInfoSize = m_bytes.U32(nOffset + size_t(at.nBitmap) + 4);
    if (!bDib && nInfoSize == 0) {
        if (nRop == kPatCopy || nRop == kBlackness || nRop == kWhiteness)
            PaintRect(rcDest, nRop == kPatCopy     ? std::optional<uint32_t>()
                              : nRop == kBlackness ? std::optional<uint32_t>(0)
                                                   : std::optional<uint32_t>(0xFFFFFF));
        return true;
    }
    if ((nRop != kSrcCopy && nRop != kNotSrcCopy) || m_bytes.U32(nOffset + size_t(at.nUsage)) != kRgbColours)
        return true;
    // The header and the rows lie inside the record.
    const uint64_t nInfoAt = m_bytes.U32(nOffset + size_t(at.nBitmap));
    const uint64_t nBitsAt = m_bytes.U32(nOffset + size_t(at.nBitmap) + 8);
    const uint64_t nBitsSize = m_bytes.U32(nOffset + size_t(at.nBitmap) + 12);
    if (nInfoAt + nInfoSize > nSize || nBitsAt + nBitsSize > nSize)
        return true;
    CEmfBitmap bitmap;
    if (!bitmap.Read(m_bytes.At(nOffset + nInfoAt), nInfoSize, m_bytes.At(nOffset + nBitsAt), nBitsSize))
        return true;
    const CDeviceBitmap& pixels = bitmap.Bitmap();
    // Rows set in bands are passed over: only the whole bitmap at once is played.
    if (nType == emrSetDiBitsToDevice && (field(68) != 0 || field(72) != pixels.m_nHeight))
        return true;
    // The source rows of a bitmap stored bottom-up count from its bottom.
    const int64_t xSrc = field(at.source[0]);
    const int64_t cxSrc = field(at.source[2]);
    const int64_t cySrc = field(at.source[3]);
    const int64_t nTop =
        pixels.m_bBottomUp ? pixels.m_nHeight - field(at.source[1]) - cySrc : field(at.source[1]);
    if (!FitsInt32(nTop) || !FitsInt32(xSrc + cxSrc) || !FitsInt32(nTop + cySrc))
        return true;
    m_dc.StretchBitmap(
        pixels, {int32_t(xSrc), int32_t(nTop), int32_t(xSrc + cxSrc), int32_t(nTop + cySrc)}, rcDest,
        nRop == kSrcCopy ? CDeviceContext::SourceOp::copy : CDeviceContext::SourceOp::invertedCopy);
    return true;
}

void CEmfPlayer::PaintRect(const CDeviceRect& rect, std::optional<uint32_t> crColor) {
    const CBrush brush = m_dc.GetBrush();
    if (crColor)
        m_dc.SetBrush(CBrush::Solid(*crColor));
    m_dc.BeginPath();
    m_dc.Rectangle(rect);
    if (m_dc.EndPath())
        m_dc.FillPath();
    m_dc.SetBrush(brush);
}
