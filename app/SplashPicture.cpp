/*
 * Draws the splash picture once into a pixmap and paints the text lines over it separately on each
 * paint, so the text follows the language and the current font. All positions are in pixels of the
 * 480 x 300 picture.
 */
#include "app/SplashPicture.h"

#include "common/StringTable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
constexpr int kRightMargin = 39;
constexpr int kFirstLineTop = 95;
constexpr int kJapanese = 1041;
// The lines appear from top to bottom in this order.
constexpr std::array<uint32_t, 3> kLineIds{602, 600, 3203};

// A closed outline with the dashed line of the blade's path round it and the blade on it.
void DrawCutShape(QPainter& painter) {
    QPainterPath shape;
    shape.moveTo(70, 250);
    shape.cubicTo(40, 180, 120, 150, 150, 190);
    shape.cubicTo(180, 140, 260, 170, 230, 240);
    shape.cubicTo(210, 285, 100, 300, 70, 250);
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
    painter.drawPath(shape);

    QPen dashed(QColor(255, 200, 60), 1.5, Qt::DashLine);
    // Without this the enlarged outline would be filled as well and tint the shape a second time.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashed);
    const QRectF bounds = shape.boundingRect();
    // Qt applies the last call first: a point is moved so that the centre is the origin, scaled,
    // then moved back. A point 100 pixels left of the centre ends 112 left of it, so the dashed
    // line surrounds the shape evenly.
    QTransform grow;
    grow.translate(bounds.center().x(), bounds.center().y());
    grow.scale(1.12, 1.12);
    grow.translate(-bounds.center().x(), -bounds.center().y());
    painter.drawPath(grow.map(shape));

    QPainterPath blade;
    blade.moveTo(236, 182);
    blade.lineTo(262, 150);
    blade.lineTo(270, 158);
    blade.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 200, 60));
    painter.drawPath(blade);
}

} // namespace

QPixmap SplashPicture() {
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, kWidth, kHeight);
    background.setColorAt(0, QColor(16, 38, 82));
    background.setColorAt(1, QColor(18, 120, 130));
    // A new pixmap has undefined content, so the gradient has to cover all of it before anything
    // else is drawn.
    painter.fillRect(picture.rect(), background);

    QFont wordFont = QApplication::font();
    wordFont.setPixelSize(44);
    wordFont.setBold(true);
    wordFont.setItalic(true);
    painter.setFont(wordFont);
    painter.setPen(QColor(255, 255, 255, 230));
    painter.drawText(QRect(28, 20, kWidth - 56, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(LoadString(57344)));
    DrawCutShape(painter);
    return picture;
}

void PaintSplash(QPainter& painter, const QPixmap& picture, int nLanguageId) {
    painter.save();
    painter.drawPixmap(0, 0, picture);
    QFont font = QApplication::font();
    font.setBold(true);
    if (nLanguageId != kJapanese)
        font.setFamily(QString::fromStdString(LoadString(1204)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font);
    // The text rectangles begin at x = 0, so this width is also their right edge: 480 - 39 = 441.
    const int nRight = picture.width() - kRightMargin;
    const int nHeight = metrics.height();
    // Each line starts a third of its height below the end of the line before.
    int nLineBase = kFirstLineTop;
    // With a font height of 15 the gap is 5, and the lines start at 100, 120 and 140.
    for (const uint32_t nId : kLineIds) {
        const QString strLine = QString::fromStdString(LoadString(nId));
        painter.drawText(QRect(0, nLineBase + nHeight / 3, nRight, nHeight), Qt::AlignRight | Qt::AlignTop,
                         strLine);
        nLineBase += nHeight + nHeight / 3;
    }
    painter.restore();
}
