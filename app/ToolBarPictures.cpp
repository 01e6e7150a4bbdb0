/*
 * Draws the bar's picture as an opaque image; its background must stay equal to
 * kPlotterPictureGrey, which the bar passes along as the see-through colour.
 */
#include "app/ToolBarPictures.h"

#include <QPainter>

QImage PlotterBarPicture() {
    QImage picture(99, kToolButtonSize, QImage::Format_RGB32);
    picture.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&picture);
    painter.setPen(QColor(0, 51, 153));
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Zevo"));
    return picture;
}
