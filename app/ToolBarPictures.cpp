#include "app/ToolBarPictures.h"

#include <QPainter>
#include <QPixmap>

QIcon ToolButtonIcon(uint32_t nID) {
    QPixmap pixmap(kToolButtonSize, kToolButtonSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A colour of its own per command, so that neighbouring buttons tell apart.
    const QColor face = QColor::fromHsv(int(nID * 37 % 360), 90, 230);
    painter.setPen(face.darker(180));
    painter.setBrush(face);
    painter.drawRoundedRect(QRect(2, 2, kToolButtonSize - 5, kToolButtonSize - 5), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kToolButtonSize, kToolButtonSize), Qt::AlignCenter,
                     QString::number(nID % 100).rightJustified(2, QLatin1Char('0')));
    return QIcon(pixmap);
}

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
