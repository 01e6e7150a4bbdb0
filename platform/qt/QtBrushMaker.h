#pragma once

#include "platform/DcState.h"

#include <QBrush>
#include <QImage>
#include <QTransform>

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
