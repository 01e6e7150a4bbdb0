// Loaded into a program the start-up benchmark runs (LD_PRELOAD), so that the program itself needs
// no hook: an event filter on the application watches for the first paint that
// PAINT_WATCH names, lets it finish, prints "painted" and ends the program.
//   window: the first paint of a main window, its children with it;
//   view:   the first paint of a scrolled view's viewport (the page of an open design).
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool IsWatchedPaint(QObject* pObject, bool bView) {
    if (!pObject->isWidgetType())
        return false;
    if (!bView)
        return pObject->inherits("QMainWindow");
    QObject* pParent = pObject->parent();
    return pParent && pParent->inherits("QAbstractScrollArea") && !pParent->inherits("QMdiArea") &&
           static_cast<QAbstractScrollArea*>(pParent)->viewport() == pObject;
}

class CPaintWatch : public QObject {
public:
    explicit CPaintWatch(bool bView) : m_bView(bView) {}

    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (m_bSeen || pEvent->type() != QEvent::Paint || !IsWatchedPaint(pObject, m_bView))
            return false;
        m_bSeen = true;
        // Queued behind the paint under way, which paints the rest of the window with it.
        QTimer::singleShot(0, [] {
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            // The time measured ends here; the program's shutdown is not part of it.
            ::_exit(0);
        });
        return false;
    }

private:
    bool m_bView;
    bool m_bSeen = false;
};

void InstallPaintWatch() {
    const char* pszWhat = std::getenv("PAINT_WATCH");
    if (!pszWhat)
        return;
    auto* pWatch = new CPaintWatch(std::strcmp(pszWhat, "view") == 0);
    pWatch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(pWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallPaintWatch)
