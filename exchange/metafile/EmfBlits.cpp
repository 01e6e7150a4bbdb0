#include "exchange/metafile/EmfBitmap.h"
#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRecordTypes.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kNotSrcCopy = 0x00330008;
constexpr uint32_t kPatCopy = 0x00F00021;
constexpr uint32_t kBlackness = 0x00000042;
constexpr uint32_t kWhiteness = 0x00FF0062;
constexpr uint32_t kDstInvert = 0x00550009;
constexpr uint32_t kRgbColours = 0;
// ALPHABLEND's blend function in the rop's place: operation (0: over), flags, constant alpha and
// format (1: the source's own premultiplied alpha counts).
constexpr uint32_t kBlendOpMask = 0xFFFF;
constexpr uint32_t kSourceAlpha = 1;

bool FitsInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// Where each record keeps its fields: the destination's x, y, width and height, the source's x,
// y, width and height (one size where the record has one), the rop (0: a plain copy), the colour
// usage and the four bitmap fields.
struct CLayout {
    uint32_t nMinSize;
    int dest[4];
    int source[4];
    int nRop, nUsage, nBitmap;
};
constexpr CLayout kStretchDiBits{80, {24, 28, 72, 76}, {32, 36, 40, 44}, 68, 64, 48};
constexpr CLayout kBitBlt{100, {24, 28, 32, 36}, {44, 48, 32, 36}, 40, 80, 84};
constexpr CLayout kStretchBlt{108, {24, 28, 32, 36}, {44, 48, 100, 104}, 40, 80, 84};
constexpr CLayout kSetDiBits{76, {24, 28, 40, 44}, {32, 36, 40, 44}, 0, 64, 48};
// SETDIBITSTODEVICE's band: the first row the bits hold and their number.
constexpr size_t kStartScanAt = 68;
constexpr size_t kScansAt = 72;

const CLayout* LayoutOf(uint32_t nType) {
    switch (nType) {
    case emrStretchDiBits:
        return &kStretchDiBits;
    case emrBitBlt:
        return &kBitBlt;
    case emrStretchBlt:
    case emrAlphaBlend:
        return &kStretchBlt;
    case emrSetDiBitsToDevice:
        return &kSetDiBits;
    default:
        return nullptr;
    }
}

} // namespace

bool CEmfPlayer::PlayBitmap(uint32_t nType, size_t nOffset, uint32_t nSize) {
    // Bitmaps are always stretched to the nearest pixel, whatever the mode asks.
    if (nType == emrSetStretchBltMode)
        return true;
    const CLayout* pLayout = LayoutOf(nType);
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
    const bool bBlend = nType == emrAlphaBlend;
    // The blits without a source bitmap paint the rectangle.
    const uint64_t nInfoSize = m_bytes.U32(nOffset + size_t(at.nBitmap) + 4);
    if (!bDib && nInfoSize == 0) {
        if (!bBlend)
            PaintWithoutSource(rcDest, nRop);
        return true;
    }
    const bool bPlayedRop = bBlend ? (nRop & kBlendOpMask) == 0 : nRop == kSrcCopy || nRop == kNotSrcCopy;
    if (!bPlayedRop || m_bytes.U32(nOffset + size_t(at.nUsage)) != kRgbColours)
        return true;
    // The header and the rows lie inside the record.
    const uint64_t nInfoAt = m_bytes.U32(nOffset + size_t(at.nBitmap));
    const uint64_t nBitsAt = m_bytes.U32(nOffset + size_t(at.nBitmap) + 8);
    const uint64_t nBitsSize = m_bytes.U32(nOffset + size_t(at.nBitmap) + 12);
    if (nInfoAt + nInfoSize > nSize || nBitsAt + nBitsSize > nSize)
        return true;
    const uint8_t* pInfo = m_bytes.At(nOffset + nInfoAt);
    const uint8_t* pBits = m_bytes.At(nOffset + nBitsAt);
    CEmfBitmap bitmap;
    if (nType == emrSetDiBitsToDevice) {
        const uint32_t nScans = m_bytes.U32(nOffset + kScansAt);
        if (nScans > 0 && nScans <= INT32_MAX &&
            bitmap.ReadRows(pInfo, nInfoSize, pBits, nBitsSize, int32_t(nScans)))
            PlayBand(bitmap, nOffset);
        return true;
    }
    if (!bitmap.Read(pInfo, nInfoSize, pBits, nBitsSize))
        return true;
    const CDeviceBitmap& pixels = bitmap.Bitmap();
    // The source rows of a bitmap stored bottom-up count from its bottom.
    const int64_t xSrc = field(at.source[0]);
    const int64_t cxSrc = field(at.source[2]);
    const int64_t cySrc = field(at.source[3]);
    const int64_t nTop =
        pixels.m_bBottomUp ? pixels.m_nHeight - field(at.source[1]) - cySrc : field(at.source[1]);
    if (!FitsInt32(nTop) || !FitsInt32(xSrc + cxSrc) || !FitsInt32(nTop + cySrc))
        return true;
    const CDeviceRect rcSource{int32_t(xSrc), int32_t(nTop), int32_t(xSrc + cxSrc), int32_t(nTop + cySrc)};
    if (bBlend)
        m_dc.AlphaBlendBitmap(pixels, rcSource, rcDest, uint8_t(nRop >> 16),
                              (nRop >> 24 & kSourceAlpha) != 0);
    else
        m_dc.StretchBitmap(pixels, rcSource, rcDest,
                           nRop == kSrcCopy ? CDeviceContext::SourceOp::copy
                                            : CDeviceContext::SourceOp::invertedCopy);
    return true;
}

void CEmfPlayer::PlayBand(const CEmfBitmap& band, size_t nOffset) {
    // Rows are numbered as stored, the bottom one first in a bottom-up bitmap: the source's rows
    // and the band's, cut to each other and to the whole bitmap.
    const CDeviceBitmap& pixels = band.Bitmap();
    auto field = [&](int nAt) { return int64_t{m_bytes.I32(nOffset + size_t(nAt))}; };
    const int64_t nWhole = std::abs(int64_t{band.HeaderHeight()});
    const int64_t nFirstScan = m_bytes.U32(nOffset + kStartScanAt);
    const int64_t nScans = pixels.m_nHeight;
    const int64_t ySrc = field(kSetDiBits.source[1]);
    const int64_t cySrc = field(kSetDiBits.source[3]);
    const int64_t nFrom = std::max({ySrc, nFirstScan, int64_t{0}});
    const int64_t nTo = std::min({ySrc + cySrc, nFirstScan + nScans, nWhole});
    if (nFrom >= nTo)
        return;
    // The destination's top row shows the source's top row: its last stored one when bottom-up.
    const int64_t yDest = field(kSetDiBits.dest[1]);
    const int64_t nSourceTop = pixels.m_bBottomUp ? nScans - (nTo - nFirstScan) : nFrom - nFirstScan;
    const int64_t nDestTop = pixels.m_bBottomUp ? yDest + ySrc + cySrc - nTo : yDest + nFrom - ySrc;
    const int64_t xSrc = field(kSetDiBits.source[0]);
    const int64_t xDest = field(kSetDiBits.dest[0]);
    const int64_t cx = field(kSetDiBits.source[2]);
    const int64_t cy = nTo - nFrom;
    if (!FitsInt32(xSrc + cx) || !FitsInt32(xDest + cx) || !FitsInt32(nDestTop) || !FitsInt32(nDestTop + cy))
        return;
    m_dc.StretchBitmap(pixels,
                       {int32_t(xSrc), int32_t(nSourceTop), int32_t(xSrc + cx), int32_t(nSourceTop + cy)},
                       {int32_t(xDest), int32_t(nDestTop), int32_t(xDest + cx), int32_t(nDestTop + cy)});
}

void CEmfPlayer::PaintWithoutSource(const CDeviceRect& rcDest, uint32_t nRop) {
    switch (nRop) {
    case kPatCopy:
        PaintRect(rcDest, std::nullopt);
        break;
    case kBlackness:
        PaintRect(rcDest, 0x000000);
        break;
    case kWhiteness:
        PaintRect(rcDest, 0xFFFFFF);
        break;
    case kDstInvert: {
        // Inverting ignores the colour, but the fill needs a brush that paints.
        const CDeviceContext::RasterOp rop = m_dc.GetRasterOp();
        m_dc.SetRasterOp(CDeviceContext::RasterOp::notDest);
        PaintRect(rcDest, 0x000000);
        m_dc.SetRasterOp(rop);
        break;
    }
    default:
        break;
    }
}

void CEmfPlayer::PaintRect(const CDeviceRect& rect, std::optional<uint32_t> crColor) {
    const CBrush brush = m_dc.GetBrush();
    if (crColor)
        m_dc.SetBrush(CBrush::Solid(*crColor));
    // The corners as a polygon: its fill takes every pixel of the rectangle, where a rectangle
    // figure would leave out its right and bottom edges for the pen.
    const CDevicePoint corners[] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    m_dc.BeginPath();
    m_dc.Polygon(corners);
    if (m_dc.EndPath())
        m_dc.FillPath();
    m_dc.SetBrush(brush);
}
