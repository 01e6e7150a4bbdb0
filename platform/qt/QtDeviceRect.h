#pragma once
// Device rectangles as Qt's rectangles. Sides and offsets are worked out in 64 bits, so that the
// edges of a damaged picture or a far-flung design, up to the ends of the 32-bit range, overflow
// nothing on their way to Qt's int rectangles.

#include "platform/DeviceRect.h"

#include <QRect>
#include <QRectF>
#include <cstdint>

// Far outside any surface at the scales drawn at, and near enough that a rectangle reaching from
// one side to the other keeps within what Qt's sizes hold.
inline constexpr int32_t kFarReach = 1 << 30;

// The rectangle normalized, its edges beyond kFarReach either way held there: what any surface
// shows of it stays the same.
CDeviceRect HeldToFarReach(const CDeviceRect& rect);
// The pixels [left, right) x [top, bottom) of the held rectangle.
QRect HeldQRect(const CDeviceRect& rect);
QRectF HeldQRectF(const CDeviceRect& rect);
// The box that the one-pixel outline of the box figure runs through (DeviceRect's outline box),
// unheld: an ellipse's curve depends on its whole box.
QRectF OutlineQRectF(const CDeviceRect& rect);
