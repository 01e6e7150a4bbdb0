// The records that combine regions and paths with the clip, move the clip, and paint regions.

#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRecordTypes.h"
#include "platform/DeviceRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// The header of a region's data: its own size, its kind, the rectangle count, then its bounds.
constexpr uint32_t kRegionHeader = 32;
constexpr uint32_t kRegionRectangles = 1;
// The widest frame a region paint draws, in reference pixels.
constexpr double kWidestFrame = 1 << 16;

// The clip modes of regions and paths, from 1 on.
std::optional<CDeviceContext::ClipMode> ClipModeOf(uint32_t nMode) {
    using Mode = CDeviceContext::ClipMode;
    // Zero lands in the default like any value above 5: no mode, and the callers then leave the
    // clip as it is.
    switch (nMode) {
    case 1:
        return Mode::intersect;
    case 2:
        return Mode::unite;
    case 3:
        return Mode::exclusiveOr;
    case 4:
        return Mode::subtract;
    case 5:
        return Mode::replace;
    default:
        return std::nullopt;
    }
}

// Regions are kept in the picture's reference pixels, outside its mapping: for as long as this
// lives the context takes them so.
class CReferencePixels {
public:
    CReferencePixels(CDeviceContext& dc, const CWorldTransform& reference)
        : m_dc(dc), m_logical(dc.GetWorldTransform()) {
        m_dc.SetWorldTransform(reference);
    }
    ~CReferencePixels() { m_dc.SetWorldTransform(m_logical); }
    CReferencePixels(const CReferencePixels&) = delete;
    CReferencePixels& operator=(const CReferencePixels&) = delete;

private:
    CDeviceContext& m_dc;
    CWorldTransform m_logical;
};

// The sign is dropped, and the cap comes before the rounding so that the cast to 32 bits cannot
// overflow. A side of -3 under a scale of 2.5 gives 7.5, which rounds to 8.
int32_t FrameSize(double dLogical, double dScale) {
    return static_cast<int32_t>(std::lround(std::min(std::fabs(dLogical * dScale), kWidestFrame)));
}

} // namespace

// Appends a region's rectangles to rects. The checks all come before the first push, so rects is
// untouched when the answer is false; a region with a count of zero still gives true. nSizeAt and
// nDataAt count from the start of the record, as the record types place them differently.
bool CEmfPlayer::ReadRegion(size_t nOffset, uint32_t nSize, size_t nSizeAt, size_t nDataAt,
                            std::vector<CDeviceRect>& rects) const {
    if (nSize < nDataAt)
        return false;
    const uint32_t nData = m_bytes.U32(nOffset + nSizeAt);
    if (nData > nSize - nDataAt || nData < kRegionHeader)
        return false;
    const size_t nAt = nOffset + nDataAt;
    if (m_bytes.U32(nAt) != kRegionHeader || m_bytes.U32(nAt + 4) != kRegionRectangles)
        return false;
    const uint32_t nCount = m_bytes.U32(nAt + 8);
    // Dividing the room instead of multiplying the count keeps a huge count from wrapping: with
    // nData at 64 there is room for (64 - 32) / 16 = 2 rectangles.
    if (nCount > (nData - kRegionHeader) / 16)
        return false;
    for (uint32_t k = 0; k < nCount; ++k)
        rects.push_back(ReadRect(nAt + kRegionHeader + size_t{k} * 16));
    return true;
}

// Indices 0 to 5 and 18 are brushes. Nothing for the rest tells SelectStock to try pens and fonts,
// and BrushOf that there is no brush.
std::optional<CBrush> CEmfPlayer::StockBrush(uint32_t nIndex) {
    static constexpr uint32_t kGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (nIndex < 5)
        return CBrush::Solid(kGreys[nIndex]);
    if (nIndex == 5)
        return CBrush::Null();
    if (nIndex == 18)
        return CBrush{};
    return std::nullopt;
}

// A slot that is empty or holds a pen or font gives nothing, and the region records then paint
// nothing. IsHandle has to come before the table is indexed.
std::optional<CBrush> CEmfPlayer::BrushOf(uint32_t nHandle) const {
    if (nHandle & kStockFlag)
        return StockBrush(nHandle & ~kStockFlag);
    if (const CBrush* pBrush = IsHandle(nHandle) ? std::get_if<CBrush>(&m_objects[nHandle]) : nullptr)
        return *pBrush;
    return std::nullopt;
}

// True means that the type is one of these, even when the record is too short or malformed to
// play; false passes it on to the next handler.
bool CEmfPlayer::PlayClipRecord(uint32_t nType, size_t nOffset, uint32_t nSize) {
    std::vector<CDeviceRect> rects;
    // Reference pixels to the device: the fit, then the transform the context had when play began.
    // The world and page transforms stay out of it.
    const CWorldTransform reference = ComposeTransforms(m_fit, m_start);
    switch (nType) {
    case emrExtSelectClipRgn: {
        const std::optional<CDeviceContext::ClipMode> mode =
            nSize >= 16 ? ClipModeOf(m_bytes.U32(nOffset + 12)) : std::nullopt;
        if (!mode)
            return true;
        // Without a region only a copy means anything: back to the meta clip.
        const bool bNoRegion = m_bytes.U32(nOffset + 8) == 0;
        if (bNoRegion ? *mode != CDeviceContext::ClipMode::replace
                      : !ReadRegion(nOffset, nSize, 8, 16, rects))
            return true;
        const CReferencePixels inReference(m_dc, reference);
        m_dc.SelectClipRegion(rects, *mode);
        return true;
    }
    case emrSelectClipPath:
        if (const std::optional<CDeviceContext::ClipMode> mode =
                nSize >= 12 ? ClipModeOf(m_bytes.U32(nOffset + 8)) : std::nullopt)
            m_dc.SelectClipPath(*mode);
        return true;
    case emrOffsetClipRgn:
        if (nSize >= 16)
            m_dc.OffsetClip(m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12));
        return true;
    case emrFillRgn:
        if (const std::optional<CBrush> brush =
                nSize >= 32 ? BrushOf(m_bytes.U32(nOffset + 28)) : std::nullopt;
            brush && ReadRegion(nOffset, nSize, 24, 32, rects)) {
            const CReferencePixels inReference(m_dc, reference);
            m_dc.FillRegion(rects, *brush);
        }
        return true;
    case emrFrameRgn:
        if (const std::optional<CBrush> brush =
                nSize >= 40 ? BrushOf(m_bytes.U32(nOffset + 28)) : std::nullopt;
            brush && ReadRegion(nOffset, nSize, 24, 40, rects)) {
            // The frame's size is logical: in reference pixels it is as wide as the mapping makes it.
            const CWorldTransform page = m_state.mapping.WorldThenPage();
            // The length of each mapped axis, not one coefficient, keeps the thickness under a
            // rotation: m11 = 0.6 with m12 = 0.8 scales by 1.
            const CDeviceRegion frame = CDeviceRegion(rects).Frame(
                FrameSize(m_bytes.I32(nOffset + 32), std::hypot(page.m11, page.m12)),
                FrameSize(m_bytes.I32(nOffset + 36), std::hypot(page.m21, page.m22)));
            const CReferencePixels inReference(m_dc, reference);
            m_dc.FillRegion(frame.Rects(), *brush);
        }
        return true;
    case emrInvertRgn:
    case emrPaintRgn:
        if (ReadRegion(nOffset, nSize, 24, 28, rects)) {
            const CReferencePixels inReference(m_dc, reference);
            if (nType == emrPaintRgn) {
                m_dc.FillRegion(rects, m_dc.GetBrush());
            } else {
                // notDest inverts what is there whatever the brush, so the black is arbitrary. The
                // earlier op goes back at once, as later records draw with it.
                const CDeviceContext::RasterOp rop = m_dc.GetRasterOp();
                m_dc.SetRasterOp(CDeviceContext::RasterOp::notDest);
                m_dc.FillRegion(rects, CBrush::Solid(0));
                m_dc.SetRasterOp(rop);
            }
        }
        return true;
    default:
        return false;
    }
}
