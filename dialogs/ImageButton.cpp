/*
 * Paints a picture centred on a button and, while highlighted, a light and dark frame round it.
 * The see-through colour becomes alpha once, when the picture is loaded, so painting only has to
 * draw. Pointer moves and leaving both end in SetHighlight, which holds the one flag that
 * paintEvent reads.
 */
#include "dialogs/ImageButton.h"

#include "dialogs/SwatchPainting.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

QImage WithSeeThroughColor(const QImage& picture, uint32_t crTransparent) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // With a top byte other than 0, as in kNoTransparentColor, no colour is keyed out and the
    // picture is only converted.
    if ((crTransparent & 0xFF000000) != 0)
        return image;
    // Key and pixels are compared without their alpha bytes, so a pixel matches on its colour
    // whatever its opacity.
    const QRgb key = QColorOf(crTransparent).rgb() & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((pLine[x] & RGB_MASK) == key)
                pLine[x] = 0;
    }
    return image;
}

} // namespace

CImageButton::CImageButton(QWidget* pParent) : QAbstractButton(pParent) {
    // Without tracking, Qt sends moves only while a mouse button is held, and hovering would not
    // highlight.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void CImageButton::LoadBitmap(const QImage& picture, uint32_t crTransparent) {
    m_picture = WithSeeThroughColor(picture, crTransparent);
    updateGeometry();
    update();
}

void CImageButton::SetHighlight(bool bHighlight) {
    if (bHighlight == m_bHighlight)
        return;
    m_bHighlight = bHighlight;
    update();
}

void CImageButton::TrackPointer(const QPoint& pos) {
    // The true leaves out the edge pixels: on a button 23 pixels wide, x from 1 to 21 counts as
    // inside.
    if (!m_picture.isNull())
        SetHighlight(rect().contains(pos, true));
}

QSize CImageButton::sizeHint() const {
    return m_picture.isNull() ? QSize(23, 23) : m_picture.size();
}

void CImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int x = std::max(0, (width() - m_picture.width()) / 2);
    const int y = std::max(0, (height() - m_picture.height()) / 2);
    painter.drawImage(x, y, m_picture);
    if (!m_bHighlight)
        return;
    const QRect box = rect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

void CImageButton::mouseMoveEvent(QMouseEvent* pEvent) {
    TrackPointer(pEvent->position().toPoint());
    QAbstractButton::mouseMoveEvent(pEvent);
}

void CImageButton::leaveEvent(QEvent* pEvent) {
    SetHighlight(false);
    QAbstractButton::leaveEvent(pEvent);
}
