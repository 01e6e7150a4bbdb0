/*
 * Paints a fill record by its type, solid for 1, gradient for 2 and the none mark for anything
 * else, into an image that paintEvent then copies to the window.
 */
#include "dialogs/FillPreview.h"

#include "dialogs/SwatchPainting.h"
#include "model/GradientFill.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

void PaintFillPreview(CDeviceContext& dc, const CDeviceRect& square, const CFillRecord& fill) {
    if (fill.m_nFillType == 1) {
        FillDeviceRect(dc, square, fill.m_crFill);
    } else if (fill.m_nFillType == 2) {
        CGradientFill gradient;
        gradient.m_nKind = fill.m_nFillOption;
        gradient.m_crFirst = fill.m_crStart;
        gradient.m_crSecond = fill.m_crEnd;
        gradient.m_nParamA = fill.m_nHorizontal;
        gradient.m_nParamB = fill.m_nVertical;
        gradient.m_dAngle = fill.m_dRotation;
        gradient.m_rect = square;
        gradient.Draw(&dc);
    } else {
        PaintNoneMark(dc, square, 3);
    }
}

CFillPreview::CFillPreview(const CFillRecord& fill, QWidget* pParent) : QWidget(pParent), m_fill(fill) {}

CDeviceRect CFillPreview::PreviewSquare() const {
    // A window of 166 by 166 gives a side of 158 at offset 4; below 8 pixels the side stays 0, not
    // negative.
    const int nSide = std::max(0, std::min(width(), height()) - 8);
    const int x = (width() - nSide) / 2;
    const int y = (height() - nSide) / 2;
    return {x, y, x + nSide, y + nSide};
}

void CFillPreview::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the device context's life before the image is drawn.
        CQtPainterDC dc(image);
        PaintFillPreview(dc, PreviewSquare(), m_fill);
    }
    QPainter(this).drawImage(0, 0, image);
}
