#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRounding.h"
#include "exchange/metafile/Utf16Text.h"

namespace {

// Text alignment.
enum : uint32_t { taRight = 2, taCenter = 6, taBottom = 8, taBaseline = 24, taVertical = 24 };
constexpr uint32_t kEtoClipped = 4;
// The share of a text cell above the baseline, as the context gives no font metrics.
constexpr double kAscentShare = 0.8;

} // namespace

void CEmfPlayer::PlayText(size_t nOffset, uint32_t nSize, bool bWide) {
    const int32_t x = m_bytes.I32(nOffset + 36);
    const int32_t y = m_bytes.I32(nOffset + 40);
    const uint32_t nChars = m_bytes.U32(nOffset + 44);
    const uint32_t nStringAt = m_bytes.U32(nOffset + 48);
    const uint32_t nOptions = m_bytes.U32(nOffset + 52);
    const uint64_t nBytes = uint64_t{nChars} * (bWide ? 2 : 1);
    if (nStringAt > nSize || nBytes > nSize - nStringAt)
        return;
    const std::string text = bWide ? Utf16ToUtf8(m_bytes, nOffset + nStringAt, nChars)
                                   : Latin1ToUtf8(m_bytes, nOffset + nStringAt, nChars);
    if (text.empty())
        return;
    // The context writes from the cell's top-left: the alignment moves the point there.
    const CDeviceSize extent = m_dc.GetTextExtent(text);
    const uint32_t nAlign = m_state.nTextAlign;
    double dx = 0.0;
    if ((nAlign & taCenter) == taCenter)
        dx = -extent.cx / 2.0;
    else if (nAlign & taRight)
        dx = -extent.cx;
    double dUp = 0.0;
    if ((nAlign & taVertical) == taBaseline)
        dUp = extent.cy * kAscentShare;
    else if (nAlign & taBottom)
        dUp = extent.cy;
    // Up on the page is down in logical units unless the map turns the y axis over.
    const CWorldTransform xform = m_dc.GetWorldTransform();
    const double dySign = xform.m22 < 0.0 ? -1.0 : 1.0;
    const CDeviceRect clip = ReadRect(nOffset + 56);
    m_dc.TextOut(Rounded(x + dx), Rounded(y - dUp * dySign), text,
                 (nOptions & kEtoClipped) ? &clip : nullptr);
}
