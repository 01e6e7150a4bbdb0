#pragma once
// The multi-document main window: the child frames in a multi-document area, the status bar, and
// the commands as actions that carry their ids. A command is routed from the active child frame to
// its view, the view's document, the child frame, this frame and the application.

#include "platform/qt/CommandFrame.h"

#include <QList>
#include <cstdint>
#include <vector>

class CMdiChild;
class QMdiArea;
class QMdiSubWindow;

class CMdiFrame : public CCommandFrame {
public:
    CMdiFrame();

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    // The child frame that commands go to; nullptr when there is none.
    CMdiChild* GetActiveChild() const;
    // Takes the frame into the area; the template shows it once its document is open.
    void AddChild(CMdiChild* pChild);
    // The child frames in the order they were made, as the Window menu numbers them.
    QList<QMdiSubWindow*> ChildFrames() const;

    // The Window menu: Cascade, Tile, Arrange Icons and Next Window, then one entry per child frame,
    // checked on the active one. Exit (ID_APP_EXIT) is handled by the frame as well.
    QMenu* AddWindowMenu(const QString& strTitle);

    // Runs the command along the route from the given child frame (the active one by default);
    // false when it is disabled or no target handles it.
    using CCommandFrame::DispatchCommand;
    bool DispatchCommand(uint32_t nID, CMdiChild* pFrom);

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

    std::vector<CCmdTarget*> CommandRoute() override { return CommandRoute(GetActiveChild()); }

private:
    std::vector<CCmdTarget*> CommandRoute(CMdiChild* pFrom);
    // The framework's window commands and Exit, and the commands of the first nCount child frames.
    void CreateWindowCommands();
    void CreateChildFrameCommands(int nCount);
    // The minimised child frames side by side along the bottom of the area.
    void ArrangeIcons();

    QMdiArea* m_pMdiArea;
    int m_nChildFrameCommands = 0;
};
