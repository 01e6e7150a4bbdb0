/*
 * Keeps a fill kind with its colours and paints them as the whole face of a button. The setters
 * store values and ask for a repaint; paintEvent then wraps the widget in a device context and
 * leaves the drawing to PaintSwatch, which can also draw on another context.
 */
#include "dialogs/ColorButton.h"

#include "dialogs/SwatchPainting.h"
#include "model/GradientFill.h"
#include "platform/qt/QtPainterDC.h"

#include <QPaintEvent>

CColorButton::CColorButton(QWidget* pParent) : QPushButton(pParent) {}

void CColorButton::SetFill(int nKind, uint32_t crColor) {
    if (nKind == m_nKind && crColor == m_crColor)
        return;
    m_nKind = nKind;
    m_crColor = crColor;
    update();
}

// This leaves the kind alone: the gradient shows only once SetFill has chosen kindGradient.
void CColorButton::SetGradient(int nGradientKind, uint32_t crFirst, uint32_t crSecond) {
    if (nGradientKind == m_nGradientKind && crFirst == m_crFirst && crSecond == m_crSecond)
        return;
    m_nGradientKind = nGradientKind;
    m_crFirst = crFirst;
    m_crSecond = crSecond;
    update();
}

void CColorButton::PaintSwatch(CDeviceContext& dc, const CDeviceRect& rect) const {
    const int nSaved = dc.SaveDC();
    if (!isEnabled()) {
        FillDeviceRect(dc, rect, ColorRefOf(palette().color(QPalette::Button)));
    } else if (m_nKind == kindSolid) {
        FillDeviceRect(dc, rect, m_crColor);
    } else if (m_nKind == kindGradient) {
        CGradientFill gradient;
        gradient.m_nKind = m_nGradientKind;
        gradient.m_crFirst = m_crFirst;
        gradient.m_crSecond = m_crSecond;
        gradient.m_nParamA = 0;
        gradient.m_nParamB = 0;
        gradient.m_rect = rect;
        gradient.Draw(&dc);
    } else {
        // Any kind other than solid or gradient ends up here as "none".
        PaintNoneMark(dc, rect, 2);
    }
    dc.RestoreDC(nSaved);
}

// The base class is not called, so no button frame or text is drawn.
void CColorButton::paintEvent(QPaintEvent*) {
    CQtPainterDC dc(*this, CDeviceCaps::Technology::screen);
    PaintSwatch(dc, {0, 0, width(), height()});
}
