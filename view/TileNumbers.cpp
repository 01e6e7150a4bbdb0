/*
 * Writes a centred grey number on each visible tile, in one font sized from the first tile, so all
 * numbers are equally tall.
 */
#include "view/TileNumbers.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kPageNumberId = 721;
constexpr uint32_t kFaceId = 1204;
constexpr uint32_t kJapaneseFaceId = 1205;

bool Meets(const CDeviceRect& a, const CDeviceRect& b) {
    // The comparisons are strict: a tile ending at 100 does not meet an area starting at 100.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string PageText(size_t nNumber) {
    std::string text = LoadString(kPageNumberId);
    // A text without "%d" is shown as it is, without a number.
    if (const size_t nAt = text.find("%d"); nAt != std::string::npos)
        text.replace(nAt, 2, std::to_string(nNumber));
    return text;
}

} // namespace

void DrawTileNumbers(CDeviceContext& dc, std::span<const CDeviceRect> tiles, const CDeviceRect& rcVisible) {
    if (tiles.size() < 2)
        return;
    const CDeviceRect first = tiles.front().Normalized();
    const CDeviceCaps caps = dc.GetDeviceCaps();
    const bool bAcross = first.right - first.left <= first.bottom - first.top;
    const int32_t nSide = std::min(first.right - first.left, first.bottom - first.top);
    // The resolution is taken along the shorter side, and at least 1 because it divides below.
    const int32_t nDpi = std::max(1, bAcross ? caps.m_nDpiX : caps.m_nDpiY);
    // The number is as tall as the tile's shorter side, at least a point.
    const int32_t nTenthsOfPoint = std::max(10, nSide * 720 / nDpi);
    const int nSaved = dc.SaveDC();
    CDcFont font = dc.GetFont();
    if (font.m_strFaceName.empty())
        font.m_strFaceName =
            LoadString(GetSettingsContext().IsJapaneseInterface() ? kJapaneseFaceId : kFaceId);
    // Back from tenths of a point to pixels: a side of 300 at 96 dpi gives 2250 tenths, and 300
    // again here.
    font.m_nHeight = -(nTenthsOfPoint * nDpi / 720);
    dc.SetFont(font);
    dc.SetTextColor(kTileNumberColor);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const CDeviceRect tile = tiles[i].Normalized();
        if (!Meets(tile, rcVisible.Normalized()))
            continue;
        // Skipped tiles still count, so a tile keeps its number while the view scrolls.
        const std::string text = PageText(i + 1);
        const CDeviceSize extent = dc.GetTextExtent(text);
        dc.TextOut((tile.left + tile.right - extent.cx) / 2, (tile.top + tile.bottom - extent.cy) / 2, text);
    }
    dc.RestoreDC(nSaved);
}
