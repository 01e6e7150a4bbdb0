// The page's bitmap drawing of image objects, through a cached copy scaled near the device size.

#include "model/DrawPage.h"
#include "model/ImageCopyCache.h"
#include "platform/DeviceContext.h"
#include "raster/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int32_t AtLeastOne(int32_t n) {
    return std::max(n, int32_t{1});
}

// The copy the factors call for: enlarged when the device would stretch a pixel past 16, reduced
// from 3 pixels per device unit, else plain; then mirrored as the target asks.
std::unique_ptr<CRasterImage> MakeScaledCopy(CRasterImage& image, const std::array<int32_t, 4>& factors,
                                             bool bFlipX, bool bTurn) {
    const auto [ex, ey, rx, ry] = factors;
    std::unique_ptr<CRasterImage> pCopy;
    if (ex > 1 || ey > 1)
        pCopy = image.ScaleTo(image.Width() * AtLeastOne(ex), image.Height() * AtLeastOne(ey));
    else if (rx > 1 || ry > 1)
        pCopy = image.ScaleTo(AtLeastOne(image.Width() / AtLeastOne(rx)),
                              AtLeastOne(image.Height() / AtLeastOne(ry)));
    else
        pCopy = image.Clone();
    if (!pCopy)
        return nullptr;
    if (bTurn && !pCopy->RotateQuarter(180))
        return nullptr;
    if (bFlipX)
        pCopy->ToggleMirror();
    return pCopy;
}

} // namespace

bool CDrawPage::DrawImage(CDeviceContext& dc, CRasterImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                          CImageCopyCache& cache) {
    if (image.Width() < 1 || image.Height() < 1)
        return false;
    const bool bMirrorX = w < 0;
    const bool bMirrorY = h < 0;
    const int32_t nWidth = w == 0 ? 1 : std::abs(w);
    const int32_t nHeight = h == 0 ? 1 : std::abs(h);
    const std::array<int32_t, 4> factors{
        (nWidth / image.Width() + 15) / 16, (nHeight / image.Height() + 15) / 16,
        (image.Width() / nWidth + 1) / 2, (image.Height() / nHeight + 1) / 2};
    // A vertical mirror is a half turn with the horizontal mirror undone.
    const std::array<bool, 2> mirror{bMirrorX != bMirrorY, bMirrorY};
    if (!cache.m_pCopy || cache.m_nFactors != factors || cache.m_bMirror != mirror) {
        cache.Reset();
        cache.m_pCopy = MakeScaledCopy(image, factors, mirror[0], mirror[1]);
        if (!cache.m_pCopy)
            return false;
        cache.m_nFactors = factors;
        cache.m_bMirror = mirror;
    }
    CRasterImage& copy = *cache.m_pCopy;

    // The target in device units: (x, y) is its lower-left corner whichever way it is mirrored.
    const int32_t nLeft = bMirrorX ? x - nWidth : x;
    const int32_t nTop = bMirrorY ? y : y - nHeight;
    const CDeviceRect target{nLeft, nTop, nLeft + nWidth, nTop + nHeight};
    CDeviceRect visible = target;
    if (!m_rcClip.IsEmpty()) {
        visible = {std::max(target.left, m_rcClip.left), std::max(target.top, m_rcClip.top),
                   std::min(target.right, m_rcClip.right), std::min(target.bottom, m_rcClip.bottom)};
        if (visible.IsEmpty())
            return false;
    }
    CDeviceRect src{0, 0, copy.Width(), copy.Height()};
    CDeviceRect dst = target;
    if (visible != target) {
        // The copy's pixels that cover the visible part, and the device rectangle they cover exactly,
        // so that the part drawn lines up with the whole.
        const double px = double(nWidth) / copy.Width();
        const double py = double(nHeight) / copy.Height();
        src = {static_cast<int32_t>(std::floor((visible.left - target.left) / px)),
               static_cast<int32_t>(std::floor((visible.top - target.top) / py)),
               static_cast<int32_t>(std::ceil((visible.right - target.left) / px)),
               static_cast<int32_t>(std::ceil((visible.bottom - target.top) / py))};
        src = {std::max(src.left, 0), std::max(src.top, 0), std::min(src.right, copy.Width()),
               std::min(src.bottom, copy.Height())};
        dst = {target.left + static_cast<int32_t>(std::lround(src.left * px)),
               target.top + static_cast<int32_t>(std::lround(src.top * py)),
               target.left + static_cast<int32_t>(std::lround(src.right * px)),
               target.top + static_cast<int32_t>(std::lround(src.bottom * py))};
    }
    const CDevicePoint origin = ToClip({dst.left, dst.top});
    const CDeviceRect drawn{origin.x, origin.y, origin.x + (dst.right - dst.left),
                            origin.y + (dst.bottom - dst.top)};
    return copy.DrawRect(dc, src, drawn) != 0;
}
