/*
 * Decides which mouse events reach the tool bar and its widgets. The constructor installs the
 * filter and collects the command buttons, and eventFilter returns true to swallow an event.
 */
#include "view/PreviewToolBarFilter.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolBar>

CPreviewToolBarFilter::CPreviewToolBarFilter(QToolBar& bar) : QObject(&bar) {
    // The bar is watched but is not in m_buttons, so a left press on it is swallowed.
    bar.installEventFilter(this);
    for (QAction* pAction : bar.actions()) {
        if (QWidget* pButton = bar.widgetForAction(pAction)) {
            // Widgets without a command id are watched too, which blocks left presses on
            // separators.
            pButton->installEventFilter(this);
            // Command actions carry their id as object name; separators and the like carry none.
            if (pAction->objectName().toUInt() != 0)
                m_buttons.insert(pButton);
        }
    }
}

bool CPreviewToolBarFilter::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::MouseButtonDblClick)
        return true;
    if (pEvent->type() != QEvent::MouseButtonPress)
        return false;
    const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
    if (pMouse->button() != Qt::LeftButton)
        return false;
    auto* pButton = qobject_cast<QWidget*>(pWatched);
    if (!pButton || !m_buttons.contains(pButton))
        return true;
    const QPoint pt = pMouse->position().toPoint();
    // The outermost pixel on each side is excluded: a button 24 wide accepts x from 1 to 22.
    const bool bStrictlyInside =
        pt.x() > 0 && pt.y() > 0 && pt.x() < pButton->width() - 1 && pt.y() < pButton->height() - 1;
    return !bStrictlyInside;
}
