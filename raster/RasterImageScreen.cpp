// The screen image: the whole picture reduced to about the size of the screen, made when first
// drawn, which serves every draw at or below its scale in one stretch.

#include "common/StringTable.h"
#include "platform/ProgressSink.h"
#include "raster/RasterImage.h"
#include "raster/ScreenSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kLargestScreenSide = 8192.0;

double Clamped(double v) {
    return std::clamp(v, 1.0 / 16.0, 1.0);
}

// The pixel x of a row of the form as blue, green, red, 0.
uint32_t BgrxAt(const uint8_t* pRow, int nBitCount, int32_t x, const uint8_t* pTable, int nColours) {
    int nIndex = 0;
    if (nBitCount == 24)
        return uint32_t(pRow[3 * x]) | uint32_t(pRow[3 * x + 1]) << 8 | uint32_t(pRow[3 * x + 2]) << 16;
    nIndex = nBitCount == 1 ? (pRow[x / 8] >> (7 - x % 8)) & 1 : pRow[x];
    if (nIndex >= nColours)
        return 0;
    const uint8_t* entry = pTable + 4 * nIndex;
    return uint32_t(entry[0]) | uint32_t(entry[1]) << 8 | uint32_t(entry[2]) << 16;
}

} // namespace

double CRasterImage::ChooseScreenScale(int32_t nWidth, int32_t nHeight) {
    const CScreenSettings& screen = CScreenSettings::Get();
    const double sw = std::max(screen.m_nWidth, 1);
    const double sh = std::max(screen.m_nHeight, 1);
    const double w = std::max(nWidth, 1);
    const double h = std::max(nHeight, 1);
    const double fx = Clamped(sw / w);
    const double fy = Clamped(sh / h);
    double dImage = w;
    double dScreen = sw;
    if (fy * h <= kLargestScreenSide && fx * w <= kLargestScreenSide) {
        if (fy < fx) {
            dImage = h;
            dScreen = sh;
        }
    } else if (fy * h > kLargestScreenSide) {
        dImage = h;
        dScreen = sh;
    }
    double dScale = Clamped(dScreen / dImage);
    if (dImage * dScale > kLargestScreenSide)
        dScale = kLargestScreenSide / dImage;
    m_dScreenScale = dScale;
    return dScale;
}

CRasterImage::CScreenImage CRasterImage::BlankScreenImage() {
    // The picture as shown: a quarter turn still pending while rows are written exchanges the sides.
    const bool bTurned = m_nViewRotation == 90 || m_nViewRotation == 270;
    const int32_t nShownWidth = bTurned ? m_nHeight : m_nWidth;
    const int32_t nShownHeight = bTurned ? m_nWidth : m_nHeight;
    const double s = ChooseScreenScale(nShownWidth, nShownHeight);
    CScreenImage screen;
    screen.m_nWidth = std::max(static_cast<int32_t>(nShownWidth * s), int32_t{1});
    screen.m_nHeight = std::max(static_cast<int32_t>(nShownHeight * s), int32_t{1});
    screen.m_bits.assign(size_t(screen.m_nWidth) * size_t(screen.m_nHeight) * 4, 0xFF);
    if (m_bPreviewsWanted)
        screen.m_previews.resize(m_cells.size());
    screen.m_bInverted = m_bInvertedWorking;
    screen.m_table = TableNow();
    screen.m_nChanges = m_nCellChanges;
    screen.m_bBlank = true;
    return screen;
}

void CRasterImage::StartScreenImage() {
    m_screen = BlankScreenImage();
    m_otherScreen = {};
}

bool CRasterImage::BuildScreenImage() {
    m_screen.m_bits.clear();
    m_screen.m_previews.clear();
    if (m_cells.empty() || !m_pDibInfo)
        return false;
    CScreenImage screen = BlankScreenImage();
    CProgressSink& progress = CurrentProgressSink();
    progress.Begin(LoadString(1208), static_cast<int>(m_cells.size()));
    bool bBuilt = true;
    for (size_t k = 0; k < m_cells.size() && bBuilt; ++k) {
        progress.OffsetPos(1);
        const CDeviceRect cell = m_cells[k]->Rect();
        std::vector<uint8_t> pixels(size_t(m_pPrototype->RowStride(cell.right - cell.left)) *
                                    size_t(cell.bottom - cell.top));
        bBuilt = CopyRectBits(cell, pixels.data()) != 0;
        if (bBuilt)
            PaintCell(screen, static_cast<int32_t>(k), cell, pixels.data());
    }
    progress.End();
    if (!bBuilt)
        return false;
    screen.m_bBlank = false;
    m_screen = std::move(screen);
    return true;
}

int CRasterImage::RefreshCell(CBandBuffer& band) {
    if (!m_bWriting || m_screen.m_bits.empty())
        return 1;
    // The image kinds settle their colour table and inversion after the screen image is started white.
    if (m_screen.m_bBlank) {
        m_screen.m_bInverted = m_bInvertedWorking;
        m_screen.m_table = TableNow();
        m_screen.m_nChanges = m_nCellChanges - 1;
    }
    // Only a screen image that showed every cell filed before this one is kept up; any other is made
    // anew when next drawn after the writing.
    if (m_screen.m_nChanges + 1 != m_nCellChanges || m_screen.m_bInverted != m_bInvertedWorking ||
        m_screen.m_table != TableNow())
        return 1;
    const CDeviceRect cell = band.Rect();
    // The open band's block is in bitmap order already, its last row first: it is read where it is.
    PaintCell(m_screen, band.CellIndex(), cell, band.Pixels());
    m_screen.m_nChanges = m_nCellChanges;
    m_screen.m_bBlank = false;
    // The other polarity's screen image and previews no longer show the pixels.
    m_otherScreen = {};
    return 1;
}

// The cell's pixels reduced into its place of the screen image, through its preview when previews are
// wanted; a cell that scales to less than a pixel still covers one.
void CRasterImage::PaintCell(CScreenImage& screen, int32_t nCell, const CDeviceRect& cell,
                             const uint8_t* pPixels) {
    const double s = m_dScreenScale;
    const int32_t x0 = static_cast<int32_t>(cell.left * s);
    const int32_t y0 = static_cast<int32_t>(cell.top * s);
    const int32_t x1 = std::min(std::max(static_cast<int32_t>(cell.right * s), x0 + 1), screen.m_nWidth);
    const int32_t y1 = std::min(std::max(static_cast<int32_t>(cell.bottom * s), y0 + 1), screen.m_nHeight);
    if (x0 >= x1 || y0 >= y1)
        return;
    int32_t w = cell.right - cell.left;
    int32_t h = cell.bottom - cell.top;
    // With previews the screen image is reduced from the cell's preview, made on the way.
    if (m_bPreviewsWanted && size_t(nCell) < screen.m_previews.size()) {
        const CDeviceRect preview = PreviewRect(cell);
        auto& previewPixels = screen.m_previews[size_t(nCell)];
        previewPixels =
            ScaledBlock(pPixels, w, h, preview.right - preview.left, preview.bottom - preview.top);
        pPixels = previewPixels.data();
        w = preview.right - preview.left;
        h = preview.bottom - preview.top;
    }
    const std::vector<uint8_t> block = ScaledBlock(pPixels, w, h, x1 - x0, y1 - y0);
    const size_t nStride = size_t(m_pPrototype->RowStride(x1 - x0));
    const int nBitCount = m_pDibInfo->BitCount();
    // The block is in bitmap order, its last row first.
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* pRow = block.data() + size_t(y1 - 1 - y) * nStride;
        auto* pOut = screen.m_bits.data() + (size_t(y) * size_t(screen.m_nWidth) + size_t(x0)) * 4;
        for (int32_t x = 0; x < x1 - x0; ++x) {
            const uint32_t v =
                BgrxAt(pRow, nBitCount, x, m_pDibInfo->ColourTable(), m_pDibInfo->ColourCount());
            std::memcpy(pOut + 4 * size_t(x), &v, 4);
        }
    }
}

std::vector<uint8_t> CRasterImage::TableNow() const {
    const uint8_t* pTable = m_pDibInfo ? m_pDibInfo->ColourTable() : nullptr;
    return pTable ? std::vector<uint8_t>(pTable, pTable + m_pDibInfo->TableSize()) : std::vector<uint8_t>{};
}

bool CRasterImage::ScreenImageIsCurrent() const {
    return !m_screen.m_bits.empty() && m_screen.m_bInverted == m_bInvertedWorking &&
           m_screen.m_nChanges == m_nCellChanges && m_screen.m_table == TableNow();
}

bool CRasterImage::DrawFromScreenImage(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst,
                                       CDeviceContext::SourceOp op, bool bMirrored) {
    CDeviceBitmap bitmap;
    bitmap.m_nWidth = m_screen.m_nWidth;
    bitmap.m_nHeight = m_screen.m_nHeight;
    bitmap.m_format = CDeviceBitmap::Format::bgrx32;
    bitmap.m_nStride = m_screen.m_nWidth * 4;
    bitmap.m_pBits = m_screen.m_bits.data();
    const double s = m_dScreenScale;
    CDeviceRect scaled{static_cast<int32_t>(src.left * s), static_cast<int32_t>(src.top * s),
                       static_cast<int32_t>(src.right * s), static_cast<int32_t>(src.bottom * s)};
    if (bMirrored)
        scaled = {m_screen.m_nWidth - scaled.right, scaled.top, m_screen.m_nWidth - scaled.left,
                  scaled.bottom};
    scaled = {std::max(scaled.left, 0), std::max(scaled.top, 0), std::min(scaled.right, m_screen.m_nWidth),
              std::min(scaled.bottom, m_screen.m_nHeight)};
    if (scaled.right <= scaled.left)
        scaled.right = std::min(scaled.left + 1, m_screen.m_nWidth);
    if (scaled.bottom <= scaled.top)
        scaled.bottom = std::min(scaled.top + 1, m_screen.m_nHeight);
    const CDeviceRect target = bMirrored ? CDeviceRect{dst.right, dst.top, dst.left, dst.bottom} : dst;
    return dc.StretchBitmap(bitmap, scaled, target, op);
}

CDeviceRect CRasterImage::PreviewRect(const CDeviceRect& rect) const {
    const double p = std::sqrt(m_dScreenScale);
    const auto at = [p](int32_t v) { return static_cast<int32_t>(v * p); };
    const int32_t nLeft = at(rect.left);
    const int32_t nTop = at(rect.top);
    return {nLeft, nTop, std::max(at(rect.right), nLeft + 1), std::max(at(rect.bottom), nTop + 1)};
}

bool CRasterImage::UsesPreviews(CDeviceContext& dc, const CDeviceRect& src, const CDeviceRect& dst, double sx,
                                double sy) {
    const double dReach = std::sqrt(ChooseScreenScale(m_nWidth, m_nHeight)) * 2.1;
    return m_bPreviewsWanted && !m_bWriting &&
           dc.GetDeviceCaps().m_technology != CDeviceCaps::Technology::printer &&
           src.right - src.left < std::abs(dst.right - dst.left) &&
           src.bottom - src.top < std::abs(dst.bottom - dst.top) && std::abs(sx) <= dReach &&
           std::abs(sy) <= dReach && (ScreenImageIsCurrent() || BuildScreenImage()) &&
           !m_screen.m_previews.empty();
}

int CRasterImage::DrawPreview(CDeviceContext& dc, int32_t nCell, const CDeviceRect& part,
                              const CDeviceRect& dst, CDeviceContext::SourceOp op) {
    const std::vector<uint8_t>& preview = m_screen.m_previews[size_t(nCell)];
    if (preview.empty())
        return 0;
    // The part in the preview's own pixels, at least one of them.
    const CDeviceRect whole = PreviewRect(m_cells[size_t(nCell)]->Rect());
    const CDeviceRect scaled = PreviewRect(part);
    const int32_t nWidth = whole.right - whole.left;
    const int32_t nHeight = whole.bottom - whole.top;
    const int32_t nLeft = std::min(scaled.left - whole.left, nWidth - 1);
    const int32_t nTop = std::min(scaled.top - whole.top, nHeight - 1);
    const CDeviceRect source{nLeft, nTop, std::clamp(scaled.right - whole.left, nLeft + 1, nWidth),
                             std::clamp(scaled.bottom - whole.top, nTop + 1, nHeight)};
    return dc.StretchBitmap(BlockBitmap(preview.data(), nWidth, nHeight), source, dst, op) ? 1 : 0;
}
