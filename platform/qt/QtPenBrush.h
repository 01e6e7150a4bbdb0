#pragma once
// The context's pens and brushes as Qt draws them.

#include "platform/DcState.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QTransform>

QColor ToQColor(uint32_t cr);

// Pens are cosmetic: their width is in device pixels whatever the world transform.
QPen ToQPen(const CPen& pen);
// A pen with dashes or dots, whose gaps take the background colour in the opaque mode.
bool IsStyledPen(const CPen& pen);
// The pen's line with no gaps, in the colour.
QPen GapPen(const QPen& pen, uint32_t crColor);

// The brush of the state, its tiles placed from the brush origin in device pixels under the world
// transform; a two-tone pattern takes the state's text and background colours.
QBrush ToQBrush(const CDcState& state, const QTransform& world);
