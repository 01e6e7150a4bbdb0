// Drawing a raster image onto a device context cell by cell.

#include "common/MemoryException.h"
#include "raster/RasterImage.h"
#include "raster/ScreenSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The bytes a printer band may hold, divided among the device pixels each source pixel covers.
constexpr int64_t kPrintBandBytes = 0xFF0000;
// Parts drawn at less than this size (per mille) are reduced before they are stretched.
constexpr int64_t kShrinkBelowPerMille = 720;

CDeviceBitmap::Format BitmapFormatOf(int nBitCount) {
    switch (nBitCount) {
    case 1:
        return CDeviceBitmap::Format::mono1;
    case 8:
        return CDeviceBitmap::Format::indexed8;
    default:
        return CDeviceBitmap::Format::bgr24;
    }
}

void FillWorkSpace(CDeviceContext& dc, const CDeviceRect& rect) {
    const int nSaved = dc.SaveDC();
    dc.SetPen({CPen::Style::null, 0, 0});
    dc.SetBrush(CBrush::Solid(CScreenSettings::Get().m_crWorkSpace));
    dc.Rectangle(rect);
    dc.RestoreDC(nSaved);
}

} // namespace

int CRasterImage::Draw(CDeviceContext& dc) {
    const CDeviceRect whole{0, 0, m_nWidth, m_nHeight};
    return DrawRect(dc, whole, whole);
}

int CRasterImage::DrawRect(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                           CDeviceContext::SourceOp op) {
    const int32_t nSrcWidth = src.right - src.left;
    const int32_t nSrcHeight = src.bottom - src.top;
    if (nSrcWidth == 0 || nSrcHeight == 0 || dst.right == dst.left || dst.bottom == dst.top ||
        m_cells.empty())
        return 0;
    const bool bPrinting = dc.GetDeviceCaps().m_technology == CDeviceCaps::Technology::printer;
    // While rows are written only the screen image shows, kept up as the cells are filed (and already
    // mirrored as they are); a printer gets nothing.
    if (m_bWriting)
        return bPrinting || !HasScreenImage() || DrawFromScreenImage(dc, src, dst, op, false) ? 1 : 0;
    if (bPrinting)
        return DrawToPrinter(dc, src, dst, op);
    // A view that shows none of the picture shows the work space there.
    if (CDeviceRect{std::max(std::min(src.left, src.right), 0), std::max(std::min(src.top, src.bottom), 0),
                    std::min(std::max(src.left, src.right), m_nWidth),
                    std::min(std::max(src.top, src.bottom), m_nHeight)}
            .IsEmpty()) {
        FillWorkSpace(dc, dst);
        return 1;
    }
    const double sx = double(dst.right - dst.left) / nSrcWidth;
    const double sy = double(dst.bottom - dst.top) / nSrcHeight;
    // At or below the screen scale the screen image serves the whole draw; a 1-bit picture is drawn
    // from its cells, whose reduction keeps the ink that the device's stretch would drop.
    if (!m_bWriting && BitsPerPixel() != 1 && sx <= ChooseScreenScale(m_nWidth, m_nHeight) &&
        sy <= m_dScreenScale && (ScreenImageIsCurrent() || BuildScreenImage()))
        return DrawFromScreenImage(dc, src, dst, op, m_bMirroredWorking) ? 1 : 0;
    if (m_bMirroredWorking && !m_bWriting)
        return DrawCellsMirrored(dc, src, dst, op, sx, sy);
    return DrawCells(dc, src, dst, op, sx, sy);
}

int CRasterImage::DrawToPrinter(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                                CDeviceContext::SourceOp op) {
    const CDeviceCaps caps = dc.GetDeviceCaps();
    if (!caps.m_bBlockTransfer)
        return 0;
    const double sx = double(dst.right - dst.left) / (src.right - src.left);
    const double sy = double(dst.bottom - dst.top) / (src.bottom - src.top);
    if (!caps.m_bStretchRows)
        return m_bMirroredWorking && !m_bWriting ? DrawCellsMirrored(dc, src, dst, op, sx, sy)
                                                 : DrawCells(dc, src, dst, op, sx, sy);
    const CDeviceRect visible{std::max(src.left, 0), std::max(src.top, 0), std::min(src.right, m_nWidth),
                              std::min(src.bottom, m_nHeight)};
    if (visible.IsEmpty())
        return 1;
    const auto edge = [](double v) { return static_cast<int32_t>(std::floor(v + 0.5)); };
    CDeviceRect device{edge(dst.left + (visible.left - src.left) * sx), 0,
                       edge(dst.right - (src.right - visible.right) * sx), 0};
    if (m_bMirroredWorking && !m_bWriting)
        std::swap(device.left, device.right);
    std::unique_ptr<CRasterImage> pCrop;
    if (visible != CDeviceRect{0, 0, m_nWidth, m_nHeight}) {
        pCrop = Crop(visible);
        if (!pCrop)
            throw CMemoryException();
    }
    CRasterImage& source = pCrop ? *pCrop : *this;
    const int32_t nWidth = source.Width();
    const int32_t nStride = source.RowStride();
    const int64_t nWeight = static_cast<int64_t>(sx * sy + 1.0);
    const int64_t nBudget =
        std::min<int64_t>(kPrintBandBytes, kPrintBandBytes / std::max<int64_t>(nWeight, 1));
    const int32_t nBand = static_cast<int32_t>(std::min<int64_t>(kCellSize, nBudget / nStride + 1));
    std::vector<uint8_t> rows(size_t(nStride) * size_t(nBand));
    if (!source.BeginRead(0, 0))
        throw CMemoryException();
    double y = dst.top + (visible.top - src.top) * sy;
    for (int32_t nDone = 0; nDone < source.Height();) {
        const int32_t k = std::min(nBand, source.Height() - nDone);
        if (source.ReadRows(rows.data(), k) != k) {
            source.EndPutRows(false);
            throw CMemoryException();
        }
        if (m_bInvertedWorking && !m_bWriting)
            for (int32_t i = 0; i < k; ++i)
                m_pPrototype->CopyInverted(rows.data() + size_t(i) * size_t(nStride),
                                           rows.data() + size_t(i) * size_t(nStride), nWidth);
        const CDeviceBitmap bitmap = source.BlockBitmap(rows.data(), nWidth, k);
        device.top = edge(y);
        y += k * sy;
        device.bottom = edge(y);
        if (device.bottom != device.top)
            dc.StretchBitmap(bitmap, {0, 0, nWidth, k}, device, op);
        nDone += k;
    }
    source.EndPutRows(true);
    return 1;
}

int CRasterImage::DrawCellsMirrored(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                                    CDeviceContext::SourceOp op, double sx, double sy) {
    // The shown column x is the stored column width - 1 - x: the stored part runs from the right.
    const CDeviceRect stored{m_nWidth - src.right, src.top, m_nWidth - src.left, src.bottom};
    return DrawCells(dc, stored, {dst.right, dst.top, dst.left, dst.bottom}, op, -sx, sy);
}

int CRasterImage::DrawCells(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                            CDeviceContext::SourceOp op, double sx, double sy) {
    // Edges accumulate in doubles so that the cells tile the destination without gaps; the cell
    // that reaches the end of src ends exactly at the end of dst.
    const bool bPreviews = UsesPreviews(dc, src, dst, sx, sy);
    double dTop = dst.top;
    for (int32_t r = 0; r < m_nCellsY; ++r) {
        const CDeviceRect band = m_cells[size_t(r) * size_t(m_nCellsX)]->Rect();
        const int32_t y0 = std::max(src.top, band.top);
        const int32_t y1 = std::min(src.bottom, band.bottom);
        if (y0 >= y1)
            continue;
        const int32_t nTop = static_cast<int32_t>(dTop);
        dTop += (y1 - y0) * sy;
        const int32_t nBottom = y1 >= src.bottom ? dst.bottom : static_cast<int32_t>(dTop);
        double dLeft = dst.left;
        for (int32_t c = 0; c < m_nCellsX; ++c) {
            const CDeviceRect cell = m_cells[size_t(r) * size_t(m_nCellsX) + size_t(c)]->Rect();
            const int32_t x0 = std::max(src.left, cell.left);
            const int32_t x1 = std::min(src.right, cell.right);
            if (x0 >= x1)
                continue;
            const int32_t nLeft = static_cast<int32_t>(dLeft);
            dLeft += (x1 - x0) * sx;
            const int32_t nRight = x1 >= src.right ? dst.right : static_cast<int32_t>(dLeft);
            const int32_t nCell = r * m_nCellsX + c;
            const CDeviceRect part{x0, y0, x1, y1};
            const CDeviceRect target{nLeft, nTop, nRight, nBottom};
            if (nRight != nLeft && nBottom != nTop &&
                !(bPreviews && DrawPreview(dc, nCell, part, target, op)))
                DrawCell(dc, part, target, op);
        }
        if (y1 >= src.bottom)
            break;
    }
    return 1;
}

int CRasterImage::DrawCell(CDeviceContext& dc, const CDeviceRect& part, const CDeviceRect& dst,
                           CDeviceContext::SourceOp op) {
    const int32_t nWidth = part.right - part.left;
    const int32_t nHeight = part.bottom - part.top;
    if (nWidth <= 0 || nHeight <= 0 || !m_pDibInfo)
        return 0;
    std::vector<uint8_t> pixels(size_t(m_pPrototype->RowStride(nWidth)) * size_t(nHeight));
    if (!CopyRectBits(part, pixels.data()))
        return 0;
    // Well below full size the part is reduced here with the image's shrink mode, which keeps the
    // ink of a 1-bit picture that the device's nearest-pixel stretch would drop.
    const int64_t nZoom = std::max(int64_t(std::abs(dst.right - dst.left)) * 1000 / nWidth,
                                   int64_t(std::abs(dst.bottom - dst.top)) * 1000 / nHeight);
    int32_t nDrawnWidth = nWidth;
    int32_t nDrawnHeight = nHeight;
    if (nZoom < kShrinkBelowPerMille && nWidth * nZoom > 1000 && nHeight * nZoom > 1000) {
        nDrawnWidth = static_cast<int32_t>(nWidth * nZoom / 1000);
        nDrawnHeight = static_cast<int32_t>(nHeight * nZoom / 1000);
        pixels = ScaledBlock(pixels.data(), nWidth, nHeight, nDrawnWidth, nDrawnHeight);
    }
    return dc.StretchBitmap(BlockBitmap(pixels.data(), nDrawnWidth, nDrawnHeight),
                            {0, 0, nDrawnWidth, nDrawnHeight}, dst, op)
               ? 1
               : 0;
}

CDeviceBitmap CRasterImage::BlockBitmap(const uint8_t* pRows, int32_t nWidth, int32_t nHeight) const {
    CDeviceBitmap bitmap;
    bitmap.m_nWidth = nWidth;
    bitmap.m_nHeight = nHeight;
    bitmap.m_format = BitmapFormatOf(m_pDibInfo->BitCount());
    bitmap.m_nStride = m_pPrototype->RowStride(nWidth);
    bitmap.m_pBits = pRows;
    bitmap.m_pColorTable = m_pDibInfo->ColourTable();
    bitmap.m_nColorCount = m_pDibInfo->ColourCount();
    bitmap.m_bBottomUp = true;
    return bitmap;
}
