#pragma once
// The context's pens and brushes as Qt draws them.

#include "platform/DcState.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QTransform>

QColor ToQColor(uint32_t cr);

// Pens are cosmetic: their width is in device pixels whatever the world transform.
QPen ToQPen(const CPen& pen);
// A pen with dashes or dots, whose gaps take the background colour in the opaque mode.
bool IsStyledPen(const CPen& pen);
// The pen's line with no gaps, in the colour.
QPen GapPen(const QPen& pen, uint32_t crColor);

// The brushes of the states, their tiles placed from the brush origin in device pixels under the
// world transform; a two-tone pattern takes the state's text and background colours. The tile image
// of the last pattern is kept, so that transform and colour changes do not build it again.
class CQtBrushMaker {
public:
    QBrush Make(const CDcState& state, const QTransform& world);

private:
    const QImage& Tiles(const CDcState& state);

    CSharedPattern m_pattern;
    bool m_bTwoTone = false;
    uint32_t m_crText = 0;
    uint32_t m_crBk = 0;
    QImage m_tiles;
};
