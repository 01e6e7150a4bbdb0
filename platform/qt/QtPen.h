#pragma once
// The context's colours and pens as Qt draws them.

#include "platform/Pen.h"

#include <QColor>
#include <QPen>
#include <cstdint>

QColor ToQColor(uint32_t cr);

// Pens are cosmetic: their width is in device pixels whatever the world transform.
QPen ToQPen(const CPen& pen);
// A pen with dashes or dots, whose gaps take the background colour in the opaque mode.
bool IsStyledPen(const CPen& pen);
// The pen's line with no gaps, in the colour.
QPen GapPen(const QPen& pen, uint32_t crColor);
