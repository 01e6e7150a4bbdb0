/*
 * Paints with device coordinates whose right and bottom edges are exclusive. Both the frame and
 * single fills go through FillSolidRect, while DrawBandLabel first has FitWithEndEllipsis shorten
 * the text and then centres what is left.
 */
#include "view/CellPainting.h"

#include "platform/DeviceContext.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

namespace {

constexpr std::string_view kEllipsis = "...";

int32_t AdvanceSum(const std::vector<int32_t>& advances, size_t nCount) {
    return std::accumulate(advances.begin(), advances.begin() + std::min(nCount, advances.size()),
                           int32_t{0});
}

// The byte length of the first nChars characters of UTF-8 text.
size_t BytesOfCharacters(std::string_view text, size_t nChars) {
    size_t nBytes = 0;
    for (size_t nSeen = 0; nBytes < text.size(); ++nBytes) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so a cut never
        // splits a character. For "éa" and one character the loop stops at byte 2, the start of
        // "a".
        const bool bStartsCharacter = (static_cast<unsigned char>(text[nBytes]) & 0xC0) != 0x80;
        if (bStartsCharacter && nSeen++ == nChars)
            break;
    }
    return nBytes;
}

} // namespace

void FillSolidRect(CDeviceContext& dc, const CDeviceRect& rect, uint32_t crColor) {
    dc.FillRegion(std::span<const CDeviceRect>(&rect, 1), CBrush::Solid(crColor));
}

void Draw3dRect(CDeviceContext& dc, const CDeviceRect& r, uint32_t crTopLeft, uint32_t crBottomRight) {
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to crBottomRight.
    FillSolidRect(dc, {r.left, r.top, r.right - 1, r.top + 1}, crTopLeft);
    FillSolidRect(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, crTopLeft);
    FillSolidRect(dc, {r.right - 1, r.top, r.right, r.bottom}, crBottomRight);
    FillSolidRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, crBottomRight);
}

std::string FitWithEndEllipsis(const CDeviceContext& dc, std::string_view text, int32_t nWidth) {
    const std::vector<int32_t> advances = dc.GetCharAdvances(text);
    if (AdvanceSum(advances, advances.size()) <= nWidth)
        return std::string(text);
    // With a width of 20, dots of 3 and characters of 8, 11 pixels remain and one character is
    // kept. A negative room keeps none, and the dots are returned alone.
    const int32_t nRoom = nWidth - AdvanceSum(dc.GetCharAdvances(kEllipsis), kEllipsis.size());
    size_t nChars = 0;
    for (int32_t nUsed = 0; nChars < advances.size() && nUsed + advances[nChars] <= nRoom; ++nChars)
        nUsed += advances[nChars];
    return std::string(text.substr(0, BytesOfCharacters(text, nChars))) + std::string(kEllipsis);
}

void DrawBandLabel(CDeviceContext& dc, const CDeviceRect& rcBand, std::string_view text) {
    const int32_t nWidth = rcBand.right - rcBand.left;
    const std::string strShown = FitWithEndEllipsis(dc, text, nWidth);
    // Measured again, because centring depends on the shortened text.
    const std::vector<int32_t> advances = dc.GetCharAdvances(strShown);
    const int32_t nShown = AdvanceSum(advances, advances.size());
    dc.TextOut(rcBand.left + (nWidth - nShown) / 2, rcBand.top, strShown, &rcBand);
}
