#pragma once
// The multi-document main window: the child frames in a multi-document area, the status bar, and
// the commands as actions that carry their ids. A command is routed from the active child frame to
// its view, the view's document, the child frame, this frame and the application; the first target
// with a handler runs it, and only while its update handler leaves it enabled.

#include "platform/qt/CmdTarget.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CMdiChild;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;

class CMdiFrame : public QMainWindow, public CCmdTarget {
public:
    CMdiFrame();

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    // The child frame that commands go to; nullptr when there is none.
    CMdiChild* GetActiveChild() const;
    // Takes the frame into the area; the template shows it once its document is open.
    void AddChild(CMdiChild* pChild);

    // The action of a command, made on first use; its object name is the id. The action runs the
    // command through DispatchCommand.
    QAction* CommandAction(uint32_t nID);
    QAction* AddCommand(uint32_t nID, const QString& strText, const QKeySequence& shortcut = {});
    // A menu of the menu bar whose commands are brought up to date when it opens.
    QMenu* AddMenu(const QString& strTitle);
    // A pane of the status bar right of the message pane, sized for the text given; its text comes
    // from the update handlers of its id (empty when none gives one). Its object name is the id.
    QLabel* AddIndicator(uint32_t nID, const QString& strSizingText);

    // Runs the command along the route from the given child frame (the active one by default);
    // false when it is disabled or no target handles it.
    bool DispatchCommand(uint32_t nID);
    bool DispatchCommand(uint32_t nID, CMdiChild* pFrom);
    // The command's state as the update handlers along the route give it.
    CCmdUI QueryCommand(uint32_t nID);
    // Brings the state of every command action up to date (done whenever the event loop goes idle).
    void UpdateCommandUI();

    // The status bar's first pane: from the left edge to the first widget the status bar holds
    // (other than the one given, which sits inside the pane).
    QRect MessagePaneRect(const QWidget* pInsidePane) const;

protected:
    // False refuses closing before any document is asked.
    virtual bool CanClose() { return true; }
    // The frame's own work once every document has agreed to close, before they close.
    virtual void OnClose() {}

    void closeEvent(QCloseEvent* pEvent) override;
    // Files dropped on the frame open as documents.
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    std::vector<CCmdTarget*> CommandRoute(CMdiChild* pFrom);

    QMdiArea* m_pMdiArea;
    std::unordered_map<uint32_t, QAction*> m_actions;
    std::vector<std::pair<uint32_t, QLabel*>> m_indicators;
};
