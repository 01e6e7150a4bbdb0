/*
 * Paints a push button's whole face as a sample of its line style, so no button text or frame
 * shows; SetStyle stores the style and schedules the repaint.
 */
#include "dialogs/LineStyleButton.h"

#include "dialogs/LineStyleSample.h"

#include <QPainter>

CLineStyleButton::CLineStyleButton(QWidget* pParent) : QPushButton(pParent) {
    setFocusPolicy(Qt::NoFocus);
}

void CLineStyleButton::SetStyle(int nStyle) {
    if (nStyle == m_nStyle)
        return;
    m_nStyle = nStyle;
    update();
}

void CLineStyleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLineStyleSample(painter, rect().adjusted(2, 2, -2, -2), m_nStyle, palette().color(QPalette::Button),
                        palette().color(QPalette::Disabled, QPalette::Text));
}
