/*
 * Turns a picture's logical units into pixels of its reference device, and those into the target.
 * CEmfMapping holds the world transform, the mode, the extents and the origins; a setter that
 * answers false has changed nothing, and PageTransform works out the scale afresh from what is
 * stored at that moment. FitFrame stands apart from that state and needs only the frame, the
 * reference device and the target. ComposeTransforms joins the steps into one transform.
 */
#include "exchange/metafile/EmfMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Logical units per millimetre of the fixed modes (from LOMETRIC on).
constexpr double kUnitsPerMillimetre[] = {10.0, 100.0, 100.0 / 25.4, 1000.0 / 25.4, 1440.0 / 25.4};

enum WorldModify : uint32_t { mwtIdentity = 1, mwtLeftMultiply = 2, mwtRightMultiply = 3, mwtSet = 4 };

} // namespace

// A point is a row (x, y, 1) multiplied from the left, so a acts before b. The order matters:
// scaling by 2 and then moving by 5 takes 1 to 7, the other way round to 12.
CWorldTransform ComposeTransforms(const CWorldTransform& a, const CWorldTransform& b) {
    return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
            a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

std::optional<CWorldTransform> CEmfMapping::FitFrame(const CDeviceRect& frame, CDeviceSize devicePixels,
                                                     CDeviceSize deviceMillimetres,
                                                     const CDeviceRect& target) {
    if (devicePixels.cx <= 0 || devicePixels.cy <= 0 || deviceMillimetres.cx <= 0 ||
        deviceMillimetres.cy <= 0)
        return std::nullopt;
    // A device 1920 pixels and 480 mm wide has 0.04 pixels per 0.01 mm. A frame from 0 to 10000 is
    // then 400 pixels wide, and a target 800 wide gives sx = 2.
    const double pxPerHundredthX = devicePixels.cx / (deviceMillimetres.cx * 100.0);
    const double pxPerHundredthY = devicePixels.cy / (deviceMillimetres.cy * 100.0);
    const double frameLeft = frame.left * pxPerHundredthX;
    const double frameTop = frame.top * pxPerHundredthY;
    const double frameWidth = (static_cast<double>(frame.right) - frame.left) * pxPerHundredthX;
    const double frameHeight = (static_cast<double>(frame.bottom) - frame.top) * pxPerHundredthY;
    // A frame without width or height leaves nothing to scale by.
    if (frameWidth == 0.0 || frameHeight == 0.0)
        return std::nullopt;
    const double sx = (static_cast<double>(target.right) - target.left) / frameWidth;
    const double sy = (static_cast<double>(target.bottom) - target.top) / frameHeight;
    if (sx == 0.0 || sy == 0.0)
        return std::nullopt;
    return CWorldTransform{sx, 0.0, 0.0, sy, target.left - frameLeft * sx, target.top - frameTop * sy};
}

bool CEmfMapping::SetMapMode(int32_t nMode) {
    if (nMode < mmText || nMode > mmAnisotropic)
        return false;
    m_nMode = nMode;
    return true;
}

bool CEmfMapping::SetWindowExt(double cx, double cy) {
    if (!IsScalable() || cx == 0.0 || cy == 0.0)
        return false;
    m_window = {cx, cy};
    return true;
}

bool CEmfMapping::SetViewportExt(double cx, double cy) {
    if (!IsScalable() || cx == 0.0 || cy == 0.0)
        return false;
    m_viewport = {cx, cy};
    return true;
}

// Works on a copy, so extent is untouched when either axis fails. Fractions are kept: 5 scaled by
// 1/2 becomes 2.5.
bool CEmfMapping::Scaled(CExtent& extent, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    if (xDenom == 0 || yDenom == 0 || xNum == 0 || yNum == 0)
        return false;
    const CExtent scaled{extent.cx * xNum / xDenom, extent.cy * yNum / yDenom};
    // Extents are 32-bit values in the records; a scale that carries one out of that range, or
    // rounds it away to nothing, is refused as a zero one is.
    const auto fits = [](double v) { return v != 0.0 && std::fabs(v) <= INT32_MAX; };
    if (!fits(scaled.cx) || !fits(scaled.cy))
        return false;
    extent = scaled;
    return true;
}

bool CEmfMapping::ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    return IsScalable() && Scaled(m_window, xNum, xDenom, yNum, yDenom);
}

bool CEmfMapping::ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    return IsScalable() && Scaled(m_viewport, xNum, xDenom, yNum, yDenom);
}

bool CEmfMapping::SetWorld(const CWorldTransform& xform) {
    if (!xform.IsInvertible())
        return false;
    m_world = xform;
    return true;
}

// Identity ignores xform; the other modes go through SetWorld, so a product that cannot be
// inverted leaves the old world transform in place. Left multiply applies xform before the current
// transform, right multiply after it.
bool CEmfMapping::ModifyWorld(const CWorldTransform& xform, uint32_t nMode) {
    switch (nMode) {
    case mwtIdentity:
        m_world = CWorldTransform{};
        return true;
    case mwtLeftMultiply:
        return SetWorld(ComposeTransforms(xform, m_world));
    case mwtRightMultiply:
        return SetWorld(ComposeTransforms(m_world, xform));
    case mwtSet:
        return SetWorld(xform);
    default:
        return false;
    }
}

CWorldTransform CEmfMapping::PageTransform() const {
    double sx = 1.0;
    double sy = 1.0;
    if (IsScalable()) {
        // The window extents are never zero here: they start at 1, and the setters and Scaled
        // refuse zero.
        sx = m_viewport.cx / m_window.cx;
        sy = m_viewport.cy / m_window.cy;
        if (m_nMode == mmIsotropic) {
            // The smaller scale serves both axes, each keeping its direction.
            const double scale = std::min(std::fabs(sx), std::fabs(sy));
            // Scales of 2 and -3 become 2 and -2.
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
    } else if (m_nMode != mmText && m_deviceMillimetres.cx > 0 && m_deviceMillimetres.cy > 0) {
        const double unitsPerMillimetre = kUnitsPerMillimetre[m_nMode - mmLoMetric];
        sx = m_devicePixels.cx / (m_deviceMillimetres.cx * unitsPerMillimetre);
        // In the fixed modes y runs upwards, hence the minus.
        sy = -m_devicePixels.cy / (m_deviceMillimetres.cy * unitsPerMillimetre);
    }
    // The window origin lands on the viewport origin: with sx = 2, window 10 and viewport 100 the
    // offset is 80, and x = 10 maps to 100.
    return {sx, 0.0, 0.0, sy, m_viewportOrg.x - m_windowOrg.x * sx, m_viewportOrg.y - m_windowOrg.y * sy};
}
