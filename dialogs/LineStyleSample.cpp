/*
 * Draws one line style into a rectangle: the background first, then either a centred line or the
 * word for no line. The painter's state is saved and restored, so callers keep their own pen.
 */
#include "dialogs/LineStyleSample.h"

#include "common/StringTable.h"

#include <QPainter>

namespace {

constexpr uint32_t kNoneTextId = 680;

Qt::PenStyle PenStyleOf(int nStyle) {
    switch (nStyle) {
    case 1:
        return Qt::DotLine;
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

void DrawLineStyleSample(QPainter& painter, const QRect& item, int nStyle, const QColor& background,
                         const QColor& foreground) {
    painter.save();
    painter.fillRect(item, background);
    if (nStyle == kNoLineStyle) {
        painter.setPen(foreground);
        painter.drawText(item.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(LoadString(kNoneTextId)));
    } else {
        // Width 0 gives a cosmetic pen, one pixel wide at any scale.
        painter.setPen(QPen(foreground, 0, PenStyleOf(nStyle)));
        // A 16 pixel high item starting at 0 gets its line at y = 8.
        const int y = item.top() + item.height() / 2;
        painter.drawLine(item.left(), y, item.left() + item.width(), y);
    }
    painter.restore();
}
