// Showing the image holder on a device context: stretched whole or in part, or pixel by pixel as
// cells, and the colour swap that shows its black in another colour.

#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"
#include "tracer/Dib.h"

#include <array>

namespace {

// The pixels x0 ... x1 - 1 of a one-bit row from their table, a whole byte at a time between the
// ends.
void MonoRowPixels(const uint8_t* pRow, int32_t x0, int32_t x1, const std::array<uint32_t, 256>& table,
                   uint32_t* pOut) {
    const auto bit = [&](int32_t x) { return table[(pRow[x >> 3] >> (7 - (x & 7))) & 1]; };
    int32_t x = x0;
    for (; x < x1 && (x & 7) != 0; ++x)
        *pOut++ = bit(x);
    for (; x + 8 <= x1; x += 8, pOut += 8) {
        const uint32_t nByte = pRow[x >> 3];
        for (int k = 0; k < 8; ++k)
            pOut[k] = table[(nByte >> (7 - k)) & 1];
    }
    for (; x < x1; ++x)
        *pOut++ = bit(x);
}

} // namespace

void CDIB::Draw(CDeviceContext& dc, const CDeviceRect& rect, const CDeviceRect* pPart) const {
    if (m_block.empty())
        return;
    CDeviceRect part{0, 0, m_nWidth, m_nHeight};
    if (pPart)
        part = {std::max(pPart->left, 0), std::max(pPart->top, 0), std::min(pPart->right, m_nWidth),
                std::min(pPart->bottom, m_nHeight)};
    const int32_t nWidth = part.right - part.left, nHeight = part.bottom - part.top;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    // The surface takes top-down blue-green-red rows; an indexed image's colours are looked up in
    // its table, turned once into those pixels (indexes past the table read black).
    std::array<uint32_t, 256> table{};
    for (int32_t i = 0; m_nBitCount <= 8 && i < std::min(PaletteSize(), 256); ++i) {
        const uint8_t* e = Table() + 4 * i;
        table[size_t(i)] = e[0] | (e[1] << 8) | (static_cast<uint32_t>(e[2]) << 16);
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(nWidth) * nHeight);
    for (int32_t y = 0; y < nHeight; ++y) {
        const uint8_t* pRow = Row(m_nHeight - (part.top + y) - 1);
        uint32_t* pOut = pixels.data() + static_cast<size_t>(y) * nWidth;
        const int32_t x0 = part.left;
        switch (m_nBitCount) {
        case 1:
            MonoRowPixels(pRow, part.left, part.right, table, pOut);
            break;
        case 4:
            for (int32_t x = part.left; x < part.right; ++x)
                pOut[x - x0] = table[x % 2 == 0 ? pRow[x / 2] >> 4 : pRow[x / 2] & 0x0F];
            break;
        case 8:
            for (int32_t x = part.left; x < part.right; ++x)
                pOut[x - x0] = table[pRow[x]];
            break;
        default:
            for (int32_t x = part.left; x < part.right; ++x) {
                const uint8_t* pBgr = pRow + 3 * static_cast<size_t>(x);
                pOut[x - x0] = pBgr[0] | (pBgr[1] << 8) | (static_cast<uint32_t>(pBgr[2]) << 16);
            }
            break;
        }
    }
    // Where an image edge lands in the rectangle, in 64 bits for large zooms.
    const auto scaled = [](int32_t nAt, int32_t nFrom, int32_t nTo, int32_t nImage) {
        return static_cast<int32_t>(nFrom + static_cast<int64_t>(nAt) * (nTo - nFrom) / nImage);
    };
    const CDeviceRect dest{scaled(part.left, rect.left, rect.right, m_nWidth),
                           scaled(part.top, rect.top, rect.bottom, m_nHeight),
                           scaled(part.right, rect.left, rect.right, m_nWidth),
                           scaled(part.bottom, rect.top, rect.bottom, m_nHeight)};
    // Read as bytes on this little-endian machine: blue, green, red, unused.
    const CDeviceBitmap bitmap{nWidth, nHeight, CDeviceBitmap::Format::bgrx32, 4 * nWidth,
                               reinterpret_cast<const uint8_t*>(pixels.data())};
    dc.StretchBitmap(bitmap, CDeviceRect{0, 0, nWidth, nHeight}, dest);
}

void CDIB::ReplaceColor(uint32_t crFrom, uint32_t crTo) {
    if (m_block.empty())
        return;
    const auto replace = [&](uint8_t* pBgr) {
        if (pBgr[2] == GetRValue(crFrom) && pBgr[1] == GetGValue(crFrom) && pBgr[0] == GetBValue(crFrom)) {
            pBgr[0] = GetBValue(crTo);
            pBgr[1] = GetGValue(crTo);
            pBgr[2] = GetRValue(crTo);
        }
    };
    if (m_nBitCount == 1 || m_nBitCount == 8) {
        uint8_t* pTable = m_block.data() + kHeaderSize;
        for (int32_t i = 0; i < PaletteSize(); ++i)
            replace(pTable + 4 * i);
    } else if (m_nBitCount == 24) {
        for (int32_t y = 0; y < m_nHeight; ++y) {
            uint8_t* p = Row(y);
            for (int32_t x = 0; x < m_nWidth; ++x, p += 3)
                replace(p);
        }
    }
}

void CDIB::DrawZoomed(CDeviceContext& dc, int32_t nCellWidth, int32_t nCellHeight, const CDeviceRect& rcClip,
                      bool bOnlyColor, uint32_t crOnly) const {
    if (m_block.empty())
        return;
    nCellWidth = std::max(nCellWidth, 1);
    nCellHeight = std::max(nCellHeight, 1);
    const CPen oldPen = dc.GetPen();
    const CBrush oldBrush = dc.GetBrush();
    dc.SetPen(CPen::Null());
    for (int32_t y = 0; y < m_nHeight; ++y) {
        const int32_t nTop = y * nCellHeight;
        if (nTop + nCellHeight <= rcClip.top || nTop >= rcClip.bottom)
            continue;
        const int32_t nRow = m_nHeight - y - 1;
        for (int32_t x = 0; x < m_nWidth; ++x) {
            const int32_t nStart = x;
            const uint32_t crColor = GetColorRun(nRow, x, m_nWidth);
            if (bOnlyColor && crColor != crOnly)
                continue;
            dc.SetBrush(CBrush::Solid(crColor));
            // A null pen fills one pixel short of the right and bottom edges.
            dc.Rectangle({nStart * nCellWidth, nTop, (x + 1) * nCellWidth + 1, nTop + nCellHeight + 1});
        }
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}
