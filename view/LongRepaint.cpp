#include "view/LongRepaint.h"

#include "platform/qt/EscapeKey.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <memory>

namespace {

// Takes the Escape key events that reach the view after the paint it stopped, up to its release, so
// that the key does not go on to cancel what the view is doing. Any other key, or a second gone by,
// ends it.
class CStoppingEscapeEater : public QObject {
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return QObject::eventFilter(pObject, pEvent);
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        if (pKey->key() != Qt::Key_Escape) {
            deleteLater();
            return false;
        }
        if (type == QEvent::KeyRelease && !pKey->isAutoRepeat())
            deleteLater();
        return true;
    }
};

void EatStoppingEscape(QObject& view) {
    constexpr int kEatingMs = 1000;
    auto* const pEater = new CStoppingEscapeEater;
    pEater->setParent(&view);
    view.installEventFilter(pEater);
    QTimer::singleShot(kEatingMs, pEater, &QObject::deleteLater);
}

} // namespace

CLongRepaint::CSources CLongRepaint::StartedNow() {
    auto pTimer = std::make_shared<QElapsedTimer>();
    pTimer->start();
    return {[pTimer] { return static_cast<int64_t>(pTimer->elapsed()); }, IsEscapeKeyDown};
}

CLongRepaint::CLongRepaint(QObject& view, CSources sources) : m_view(view), m_sources(std::move(sources)) {}

CLongRepaint::~CLongRepaint() {
    if (m_bWaitCursor)
        QGuiApplication::restoreOverrideCursor();
    if (m_bStopped)
        EatStoppingEscape(m_view);
}

bool CLongRepaint::ShouldStop() {
    if (m_bStopped)
        return true;
    if (m_sources.elapsedMs() < kWaitCursorMs)
        return false;
    if (!m_bWaitCursor) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_bWaitCursor = true;
    }
    m_bStopped = m_sources.isEscapeDown();
    return m_bStopped;
}
