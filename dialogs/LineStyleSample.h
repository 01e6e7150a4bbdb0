#pragma once
// The picture of a line style (0 solid .. 4 dash-dot-dot, 5 "None") in a control's item.

#include <QColor>
#include <QRect>

class QPainter;

inline constexpr int kLineStyleCount = 6;
inline constexpr int kNoLineStyle = 5;

void DrawLineStyleSample(QPainter& painter, const QRect& item, int nStyle, const QColor& background,
                         const QColor& foreground);
