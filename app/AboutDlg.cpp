/*
 * Shows the splash picture as a frameless dialog and accepts it on input.
 */
#include "app/AboutDlg.h"

#include "app/SplashPicture.h"

#include <QPainter>

namespace {

constexpr int kDialogId = 2000;

} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent, int nLanguageId)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint), m_picture(SplashPicture()),
      m_nLanguageId(nLanguageId) {
    setObjectName(QString::number(kDialogId));
    setFixedSize(m_picture.size());
    // The size is already fixed here, so rect() gives the final middle: 400 wide over a parent
    // centred at x 1000 lands at 801.
    if (pParent)
        move(pParent->geometry().center() - rect().center());
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSplash(painter, m_picture, m_nLanguageId);
}

void CAboutDlg::keyPressEvent(QKeyEvent*) {
    accept();
}

void CAboutDlg::mousePressEvent(QMouseEvent*) {
    accept();
}
