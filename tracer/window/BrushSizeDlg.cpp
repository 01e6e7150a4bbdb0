/*
 * Shows four brushes in a frameless popup and keeps the chosen one in m_nSelected. The caller sets
 * m_rcAnchor before exec, which places the window through PopupPosition, and reads m_nSelected
 * afterwards. Painting and mouse handling share kCells and kCellSize, so the drawn cells and the
 * clickable ones stay together.
 */
#include "tracer/window/BrushSizeDlg.h"

#include "tracer/window/MarkIds.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace mark {

CBrushSizeDlg::CBrushSizeDlg(QWidget* pParent) : QDialog(pParent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QString::number(IDD_BRUSHSIZE));
    setFixedSize(kWidth, kHeight);
    // Without tracking, moves arrive only while a button is held, and leaving the cells would not
    // close the popup.
    setMouseTracking(true);
}

QPoint CBrushSizeDlg::PopupPosition(const QRect& rcAnchor, const QRect& rcScreen) {
    int nLeft = rcAnchor.left() + 4;
    int nTop = rcAnchor.top() + 2;
    const int nAnchorRight = rcAnchor.left() + rcAnchor.width();
    const int nAnchorBottom = rcAnchor.top() + rcAnchor.height();
    // On a screen 1920 wide, a button at 1850 with width 24 gives 1854 + 100, which is too far, so
    // the popup moves to 1874 - 100 = 1774.
    if (nLeft + kWidth > rcScreen.left() + rcScreen.width())
        nLeft = nAnchorRight - kWidth;
    if (nTop + kHeight > rcScreen.top() + rcScreen.height())
        nTop = nAnchorBottom - kHeight;
    return {nLeft, nTop};
}

int CBrushSizeDlg::exec() {
    const QScreen* pScreen = QGuiApplication::screenAt(m_rcAnchor.center());
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    move(PopupPosition(m_rcAnchor, pScreen ? pScreen->availableGeometry() : QRect()));
    QDialog::exec();
    // However it closed, the popup answers OK with the brush it holds.
    return Accepted;
}

void CBrushSizeDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (int i = 0; i < 4; ++i) {
        const QRect cell(kCells.left() + kCellSize * i, kCells.top(), kCellSize, kCellSize);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        const QRect inside = cell.adjusted(1, 1, -1, -1);
        painter.fillRect(inside, i == m_nSelected ? QColor(196, 196, 196) : QColor(Qt::white));
        // The inside is 22 pixels wide, so shrinking by 8, 6, 4 and 2 leaves squares of 6, 10, 14
        // and 18.
        const int nShrink = 8 - 2 * i;
        painter.fillRect(inside.adjusted(nShrink, nShrink, -nShrink, -nShrink), Qt::black);
    }
}

void CBrushSizeDlg::mousePressEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    // The strip covers x from 1 to 96, so the index stays within 0 to 3: 24 gives 0 and 25 gives
    // 1.
    if (pEvent->button() == Qt::LeftButton && kCells.contains(pt))
        m_nSelected = (pt.x() - 1) / kCellSize;
    accept();
}

void CBrushSizeDlg::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!kCells.adjusted(-2, -2, 2, 2).contains(pEvent->position().toPoint()))
        accept();
}

} // namespace mark
