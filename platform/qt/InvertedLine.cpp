/*
 * Walks the line with Bresenham's integer steps and combines the pen with the pixels in place. The
 * drawing checks neither format nor sharing, so the image has to pass TakesInvertedLines first.
 */
#include "platform/qt/InvertedLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

bool TakesInvertedLines(const QImage& image) {
    // On a shared image bits() would make a copy first.
    return image.format() == QImage::Format_RGB32 && image.isDetached();
}

bool DrawInvertedLine(QImage& image, QPoint from, QPoint to, CDeviceContext::RasterOp rop, uint32_t crPen) {
    // Widened before subtracting, since the difference of two int coordinates can overflow.
    const int64_t dx = std::abs(int64_t{to.x()} - from.x());
    const int64_t dy = std::abs(int64_t{to.y()} - from.y());
    if (dx > kMaxInvertedLineSteps || dy > kMaxInvertedLineSteps)
        return false;
    // Red is the low byte of crPen but the third byte of a QRgb: 0x000000FF becomes 0xFFFF0000.
    const QRgb pen = qRgb(static_cast<int>(crPen & 0xFF), static_cast<int>((crPen >> 8) & 0xFF),
                          static_cast<int>((crPen >> 16) & 0xFF));
    const int nWidth = image.width();
    const int nHeight = image.height();
    const qsizetype nStride = image.bytesPerLine() / 4;
    auto* pPixels = reinterpret_cast<QRgb*>(image.bits());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int x = from.x();
    int y = from.y();
    int64_t error = dx - dy;
    // From (0,0) to (3,1) this visits (0,0), (1,0) and (2,1) and stops before the end. Equal
    // points draw nothing.
    for (int64_t nStep = 0; nStep < std::max(dx, dy); ++nStep) {
        if (x >= 0 && x < nWidth && y >= 0 && y < nHeight) {
            QRgb& pixel = pPixels[y * nStride + x];
            switch (rop) {
            case CDeviceContext::RasterOp::xorPen:
                // The XOR clears the alpha byte, so it is set again. Drawing the same line twice
                // restores opaque pixels.
                pixel = (pixel ^ pen) | 0xFF000000u;
                break;
            case CDeviceContext::RasterOp::notXorPen:
                pixel = ~(pixel ^ pen) | 0xFF000000u;
                break;
            case CDeviceContext::RasterOp::notDest:
                pixel = ~pixel | 0xFF000000u;
                break;
            case CDeviceContext::RasterOp::copyPen:
                pixel = pen;
                break;
            }
        }
        const int64_t e2 = 2 * error;
        if (e2 > -dy) {
            error -= dy;
            x += sx;
        }
        if (e2 < dx) {
            error += dx;
            y += sy;
        }
    }
    return true;
}
