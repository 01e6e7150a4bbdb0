/*
 * Draws the tracing view's cursors at run time on transparent 32 by 32 pixmaps. MarkCursor picks
 * the picture by resource id; the tools share the cross hairs of CrossCursor and pass in only
 * their sign, and Stroke gives each picture its white edge.
 */
#include "tracer/window/MarkCursors.h"

#include "tracer/window/MarkIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace mark {

namespace {

// Draws black over a white edge, so that the picture shows on black and white alike.
void Stroke(QPainter& painter, const std::function<void(QPainter&)>& draw) {
    // The 4 pixel white line leaves one pixel showing on each side of the 2 pixel black one. draw
    // runs twice and must leave the pen alone.
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    draw(painter);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    draw(painter);
}

// A magnifying glass whose lens centre is the hot spot.
QCursor ZoomCursor() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    Stroke(painter, [](QPainter& p) {
        p.drawEllipse(QPointF(12, 12), 8, 8);
        // The handle starts about 8.5 pixels from the centre, just outside the lens of radius 8.
        p.drawLine(QPointF(18, 18), QPointF(28, 28));
    });
    return QCursor(picture, 12, 12);
}

// Cross hairs whose centre is the hot spot, with the tool's sign below right of them.
QCursor CrossCursor(const std::function<void(QPainter&)>& sign) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    Stroke(painter, [&](QPainter& p) {
        // The arms stop at 6 and resume at 12, which keeps the pixels round the hot spot at (9, 9)
        // clear.
        p.drawLine(QPointF(9, 1), QPointF(9, 6));
        p.drawLine(QPointF(9, 12), QPointF(9, 17));
        p.drawLine(QPointF(1, 9), QPointF(6, 9));
        p.drawLine(QPointF(12, 9), QPointF(17, 9));
        sign(p);
    });
    return QCursor(picture, 9, 9);
}

} // namespace

QCursor MarkCursor(uint32_t nResourceId) {
    switch (nResourceId) {
    case IDC_ZOOM_CURSOR:
        return ZoomCursor();
    case IDC_POINT_CURSOR:
        // This sign is a dot on the hot spot itself, in the gap between the arms.
        return CrossCursor([](QPainter& p) { p.drawPoint(QPointF(9, 9)); });
    case IDC_DELETE_CURSOR:
        return CrossCursor([](QPainter& p) { p.drawLine(QPointF(19, 25), QPointF(29, 25)); });
    case IDC_ADD_CURSOR:
        return CrossCursor([](QPainter& p) {
            p.drawLine(QPointF(19, 25), QPointF(29, 25));
            p.drawLine(QPointF(24, 20), QPointF(24, 30));
        });
    case IDC_LINE_CURVE_CURSOR:
        return CrossCursor([](QPainter& p) {
            QPainterPath curve(QPointF(18, 29));
            curve.cubicTo(QPointF(20, 18), QPointF(26, 18), QPointF(30, 22));
            p.drawPath(curve);
        });
    case IDC_FILL_CURSOR:
        return CrossCursor([](QPainter& p) {
            p.drawRect(QRectF(19, 21, 9, 8));
            p.drawLine(QPointF(28, 21), QPointF(30, 27));
        });
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace mark
