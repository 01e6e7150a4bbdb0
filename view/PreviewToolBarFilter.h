#pragma once
// Keeps a preview tool bar fixed and its buttons to single clicks: a left press reaches the bar only
// strictly inside one of its command buttons (so the bar's handle, gaps and button borders never start
// a drag), and double clicks are dropped everywhere on the bar.

#include <QObject>
#include <QSet>

class QToolBar;
class QWidget;

class CPreviewToolBarFilter : public QObject {
public:
    // Watches the bar and the buttons it shows; made after the bar's actions are added.
    explicit CPreviewToolBarFilter(QToolBar& bar);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QSet<QWidget*> m_buttons;
};
