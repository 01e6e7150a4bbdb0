#include "tracer/window/MarkCursors.h"

#include "tracer/window/MarkIds.h"

#include <QPainter>
#include <QPixmap>

namespace mark {

namespace {

// A magnifying glass whose lens centre is the hot spot.
QCursor ZoomCursor() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    return QCursor(picture, 12, 12);
}

} // namespace

QCursor MarkCursor(uint32_t nResourceId) {
    if (nResourceId == IDC_ZOOM_CURSOR)
        return ZoomCursor();
    return QCursor(Qt::ArrowCursor);
}

} // namespace mark
