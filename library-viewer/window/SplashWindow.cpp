/*
 * Shows a small frameless window in the middle of the primary screen, with its labels pushed to
 * the bottom by a stretch and a star painted above them. Setting the information text also runs
 * the event loop once, so progress appears while the caller is still busy.
 */
#include "library-viewer/window/SplashWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

CSplashWindow::CSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_pVersion(new QLabel(this)),
      m_pInformation(new QLabel(this)) {
    setObjectName("frmSplash");
    setFixedSize(189, 139);
    m_pVersion->setObjectName("lblVersion");
    m_pInformation->setObjectName("lblInformation");
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch();
    pLayout->addWidget(new QLabel("Program Loading . . . ", this));
    pLayout->addWidget(m_pVersion);
    pLayout->addWidget(m_pInformation);
    if (const QScreen* pScreen = QApplication::primaryScreen())
        move(pScreen->geometry().center() - rect().center());
}

void CSplashWindow::SetVersion(const QString& strVersion) {
    m_pVersion->setText(strVersion);
}

void CSplashWindow::SetInformation(const QString& strInformation) {
    m_pInformation->setText(strInformation);
    // This handles pending events of other windows too, so their handlers may run before the call
    // returns.
    QApplication::processEvents();
}

// The viewer's picture: a star cut from a sheet, as the designs of the library are.
void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xFD, 0xFD, 0xFD));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    const QPointF centre(width() / 2.0, 38);
    // Ten corners, 36 degrees apart, alternate between the radii 30 and 12, starting straight up:
    // corner 0 lies at (94.5, 8), corner 5 at (94.5, 50).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 30 : 12;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    painter.setPen(QPen(QColor(0x00, 0x80, 0xC0), 2, Qt::DashLine));
    painter.setBrush(QColor(0xB6, 0xCA, 0xEA));
    painter.drawPath(star);
}
