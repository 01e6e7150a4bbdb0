/*
 * Turns the brush of a drawing state into a QBrush: a plain colour, a Qt hatch or a tiled image.
 * Make chooses the kind and takes a pattern's image from Tiles, which keeps the last one built.
 * Hatches and tiles are then anchored to the brush origin, while a pattern that is missing or
 * invalid paints nothing.
 */
#include "platform/qt/QtBrushMaker.h"

#include "platform/qt/QtPen.h"

namespace {

Qt::BrushStyle ToQHatch(CBrush::Style style) {
    switch (style) {
    case CBrush::Style::horizontal:
        return Qt::HorPattern;
    case CBrush::Style::vertical:
        return Qt::VerPattern;
    case CBrush::Style::fDiagonal:
        return Qt::FDiagPattern;
    case CBrush::Style::bDiagonal:
        return Qt::BDiagPattern;
    case CBrush::Style::cross:
        return Qt::CrossPattern;
    default:
        break;
    }
    return Qt::DiagCrossPattern;
}

} // namespace

const QImage& CQtBrushMaker::Tiles(const CDcState& state) {
    const CBrush& brush = state.m_brush;
    const bool bTwoTone = brush.m_style == CBrush::Style::twoTone;
    // Colours count only for a two-tone pattern; other patterns carry their own, so a new text
    // colour reuses the image.
    if (m_pattern.Shares(brush.m_pattern) && m_bTwoTone == bTwoTone &&
        (!bTwoTone || (m_crText == state.m_crText && m_crBk == state.m_crBk)))
        return m_tiles;
    m_pattern = brush.m_pattern;
    m_bTwoTone = bTwoTone;
    m_crText = state.m_crText;
    m_crBk = state.m_crBk;
    // Relies on Make having checked that the pattern is there and valid.
    const CBrushPattern& pattern = *brush.m_pattern.Get();
    m_tiles = QImage(pattern.m_nWidth, pattern.m_nHeight, QImage::Format_RGB32);
    const QRgb tones[2] = {ToQColor(state.m_crText).rgb(), ToQColor(state.m_crBk).rgb()};
    for (int32_t y = 0; y < pattern.m_nHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_tiles.scanLine(y));
        for (int32_t x = 0; x < pattern.m_nWidth; ++x) {
            const uint32_t pixel = pattern.At(x, y);
            // In a two-tone pattern the lowest bit chooses: 0 takes the text colour, 1 the
            // background colour.
            row[x] = bTwoTone ? tones[pixel & 1] : ToQColor(pixel).rgb();
        }
    }
    return m_tiles;
}

QBrush CQtBrushMaker::Make(const CDcState& state, const QTransform& world) {
    const CBrush& brush = state.m_brush;
    QBrush qbrush;
    if (brush.m_style == CBrush::Style::solid)
        return QBrush(ToQColor(brush.m_crColor));
    if (brush.IsHatched())
        qbrush = QBrush(ToQColor(brush.m_crColor), ToQHatch(brush.m_style));
    else if (brush.IsPattern() && brush.m_pattern && brush.m_pattern.Get()->IsValid())
        qbrush = QBrush(Tiles(state));
    else
        return QBrush(Qt::NoBrush);
    // The tiles sit on device pixels from the origin, whatever the world transform.
    const CDevicePoint origin = state.m_ptBrushOrigin;
    // The inverse cancels the world transform that the painter applies later. With origin (4, 6)
    // and a world scale of 2, the tiles start at logical (2, 3), which is device (4, 6) again, at
    // their unscaled size.
    qbrush.setTransform(QTransform::fromTranslate(origin.x, origin.y) * world.inverted());
    return qbrush;
}
