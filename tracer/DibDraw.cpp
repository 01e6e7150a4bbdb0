// Showing the image holder on a device context: stretched whole, or pixel by pixel as cells.

#include "platform/DeviceContext.h"
#include "tracer/Dib.h"

void CDIB::Draw(CDeviceContext& dc, const CDeviceRect& rect) const {
    if (m_block.empty())
        return;
    // The surface takes top-down blue-green-red rows.
    const int32_t nStride = 4 * m_nWidth;
    std::vector<uint8_t> pixels(static_cast<size_t>(nStride) * m_nHeight);
    for (int32_t y = 0; y < m_nHeight; ++y) {
        const uint8_t* pRow = Row(m_nHeight - y - 1);
        uint8_t* p = pixels.data() + static_cast<size_t>(y) * nStride;
        for (int32_t x = 0; x < m_nWidth; ++x, p += 4) {
            const uint32_t c = PixelOfRow(pRow, x);
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = 0;
        }
    }
    const CDeviceBitmap bitmap{m_nWidth, m_nHeight, CDeviceBitmap::Format::bgrx32, nStride, pixels.data()};
    dc.StretchBitmap(bitmap, CDeviceRect{0, 0, m_nWidth, m_nHeight}, rect);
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
