/*
 * An event filter on the watched widget adds up its paint events and passes every event on, so the
 * widget still draws as usual.
 */
#pragma once
// Counts the paint events a widget receives.

#include <QEvent>
#include <QObject>

class CPaintEventCount : public QObject {
public:
    explicit CPaintEventCount(QObject& watched) { watched.installEventFilter(this); }
    int Count() const { return m_nCount; }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint)
            ++m_nCount;
        return false;
    }

private:
    int m_nCount = 0;
};
