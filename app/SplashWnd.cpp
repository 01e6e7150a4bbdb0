/*
 * Shows one splash window at a time, tracked by a global pointer that does not own it. A timer and
 * an application-wide event filter both end it through HideSplashScreen, and the window then
 * deletes itself.
 */
#include "app/SplashWnd.h"

#include "app/SplashPicture.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kShowMs = 3000;

bool g_bSplashEnabled = false;
CSplashWnd* g_pSplash = nullptr;

bool EndsSplash(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    // A key that matches a shortcut arrives as Shortcut instead of KeyPress, and a press on a
    // title bar as a non-client press.
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        return true;
    default:
        return false;
    }
}

} // namespace

void CSplashWnd::EnableSplashScreen(bool bEnable) {
    g_bSplashEnabled = bEnable;
}

void CSplashWnd::ShowSplashScreen(QWidget* pParent, int nLanguageId) {
    if (!g_bSplashEnabled || g_pSplash)
        return;
    g_pSplash = new CSplashWnd(pParent, nLanguageId);
    g_pSplash->show();
    // Paints at once, without waiting for the event loop to run.
    g_pSplash->repaint();
}

CSplashWnd* CSplashWnd::Current() {
    return g_pSplash;
}

CSplashWnd::CSplashWnd(QWidget* pParent, int nLanguageId)
    : QWidget(pParent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(SplashPicture()),
      m_nLanguageId(nLanguageId) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.size());
    // On a 1920 x 1080 screen at the origin the centres are (959, 539) and (239, 149), which puts
    // the window at (720, 390).
    if (const QScreen* pScreen = pParent ? pParent->screen() : QApplication::primaryScreen())
        move(pScreen->geometry().center() - rect().center());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { HideSplashScreen(); });
    m_timer.start(kShowMs);
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    // Deletion may come after a newer splash was shown, whose pointer must stay; a splash
    // destroyed with its parent is cleared here.
    if (g_pSplash == this)
        g_pSplash = nullptr;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSplash(painter, m_picture, m_nLanguageId);
}

bool CSplashWnd::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (g_pSplash == this && EndsSplash(pEvent->type())) {
        HideSplashScreen();
        return true;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CSplashWnd::HideSplashScreen() {
    m_timer.stop();
    qApp->removeEventFilter(this);
    // Cleared before closing, so that Current no longer returns a window about to be deleted.
    g_pSplash = nullptr;
    QWidget* pParent = parentWidget();
    close();
    if (pParent)
        pParent->update();
}
