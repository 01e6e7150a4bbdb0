/*
 * Paints the dialogs' small pictures with QPainter on a white image, each from fixed coordinates
 * that suit the sizes in the header. WithoutWhite can then turn the white into transparency, so
 * that the dialog's background shows through.
 */
#include "dialogs/DocDialogPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

const QColor kInk(0, 0, 0);
const QColor kOutline(0, 0, 160);
const QColor kOffset(200, 0, 0);

QImage WhiteImage(int nWidth, int nHeight) {
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

QImage MiterLimitPicture() {
    QImage picture = WhiteImage(kMiterPictureWidth, kMiterPictureHeight);
    QPainter painter(&picture);
    // A corner of the outline, its offset with the miter tip, the offset width (1) and the miter
    // length (2).
    painter.setPen(QPen(kOutline, 1));
    painter.drawPolyline(QPolygon({QPoint(4, 27), QPoint(24, 12), QPoint(44, 27)}));
    painter.setPen(QPen(kOffset, 1));
    painter.drawPolyline(QPolygon({QPoint(4, 20), QPoint(24, 3), QPoint(44, 20)}));
    painter.setPen(QPen(kInk, 1, Qt::DotLine));
    // Runs from the corner up to the offset's tip, the miter length.
    painter.drawLine(24, 3, 24, 12);
    // Crosses the gap between outline and offset at a slant, the offset width.
    painter.drawLine(34, 19, 38, 14);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QRect(50, 2, 18, 12), Qt::AlignCenter, QStringLiteral("2"));
    painter.drawText(QRect(50, 16, 18, 12), Qt::AlignCenter, QStringLiteral("1"));
    return picture;
}

QImage JoinMethodIcon(int nJoin) {
    QImage icon = WhiteImage(kDialogIconSize, kDialogIconSize);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Values other than 1 and 2 give the miter join.
    const Qt::PenJoinStyle join = nJoin == 2 ? Qt::RoundJoin : nJoin == 1 ? Qt::BevelJoin : Qt::MiterJoin;
    // The pen is 9 pixels wide so that the shape of the join at the peak can be seen; flat caps
    // end the legs at their end points.
    painter.setPen(QPen(kOutline, 9, Qt::SolidLine, Qt::FlatCap, join));
    painter.drawPolyline(QPolygon({QPoint(6, 28), QPoint(16, 8), QPoint(26, 28)}));
    return icon;
}

QImage OrientationIcon(bool bLandscape) {
    QImage icon = WhiteImage(kDialogIconSize, kDialogIconSize);
    QPainter painter(&icon);
    // The upright sheet is 18 by 26 and the lying one the same turned, both inside the 32-pixel
    // icon.
    const QRect sheet = bLandscape ? QRect(3, 8, 26, 18) : QRect(7, 3, 18, 26);
    painter.setPen(kInk);
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRect(sheet);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(sheet, Qt::AlignCenter, QStringLiteral("A"));
    return icon;
}

QImage WithoutWhite(const QImage& picture) {
    // The format needs an alpha channel, since RGB32 would ignore the zero alpha written below.
    QImage seeThrough = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < seeThrough.height(); ++y) {
        auto* pRow = reinterpret_cast<QRgb*>(seeThrough.scanLine(y));
        // The mask leaves alpha out of the comparison. Only exact white matches, so the pale
        // pixels that antialiasing leaves along an edge keep their colour.
        for (int x = 0; x < seeThrough.width(); ++x)
            if ((pRow[x] & 0xFFFFFF) == 0xFFFFFF)
                pRow[x] = 0;
    }
    return seeThrough;
}
