/*
 * Turns device rectangles into Qt's by normalizing them, clamping their edges and only then
 * working out sides, except for outline boxes, which go over unclamped.
 */
#include "platform/qt/QtDeviceRect.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <algorithm>

namespace {

int32_t HeldToFarReach(int32_t v) {
    return std::clamp(v, -kFarReach, kFarReach);
}

// A side of a held rectangle, which can reach one further than an int.
int HeldSide(int32_t from, int32_t to) {
    // From -2^30 to 2^30 the side is 2^31, one more than INT32_MAX, so it is cut to 2147483647;
    // subtracting in 32 bits would overflow.
    return static_cast<int>(std::min<int64_t>(int64_t{to} - from, INT32_MAX));
}

} // namespace

CDeviceRect HeldToFarReach(const CDeviceRect& rect) {
    const CDeviceRect r = rect.Normalized();
    return {HeldToFarReach(r.left), HeldToFarReach(r.top), HeldToFarReach(r.right), HeldToFarReach(r.bottom)};
}

QRect HeldQRect(const CDeviceRect& rect) {
    const CDeviceRect r = HeldToFarReach(rect);
    return {QPoint(r.left, r.top), QSize(HeldSide(r.left, r.right), HeldSide(r.top, r.bottom))};
}

QRectF HeldQRectF(const CDeviceRect& rect) {
    const CDeviceRect r = HeldToFarReach(rect);
    return {QPointF(r.left, r.top), QPointF(r.right, r.bottom)};
}

QRectF OutlineQRectF(const CDeviceRect& rect) {
    const CDeviceRect box = rect.OutlineBox();
    return {QPointF(box.left, box.top), QPointF(box.right, box.bottom)};
}
