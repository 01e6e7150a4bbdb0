#pragma once
// The multi-document main window: the child frames in a multi-document area, the status bar, and
// the commands as actions that carry their ids. A command is routed from the active child frame to
// its view, the view's document, the child frame, this frame and the application. While a child
// frame of a template with menus of its own is active, the menu bar shows those menus and the
// template's keys take the place of the frame's same keys; otherwise the frame's own menus show.

#include "platform/qt/CommandFrame.h"

#include <QKeySequence>
#include <QList>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class CMdiChild;
class QMdiArea;
class QMdiSubWindow;

class CMdiFrame : public CCommandFrame {
public:
    CMdiFrame();
    // The area's last signals, as its windows go, must not reach a frame half gone.
    ~CMdiFrame() override;

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    // The child frame that commands go to; nullptr when there is none.
    CMdiChild* GetActiveChild() const;
    // Takes the frame into the area; the template shows it once its document is open.
    void AddChild(CMdiChild* pChild);
    // The child frames in the order they were made, as the Window menu numbers them.
    QList<QMdiSubWindow*> ChildFrames() const;

    // The Window menu: Cascade, Tile Horizontally (stacked), Tile Vertically (side by side),
    // Arrange Icons and Next Window, then one entry per child frame, checked on the active one. Exit
    // (ID_APP_EXIT) is handled by the frame as well.
    QMenu* AddWindowMenu(const QString& strTitle);

    // Runs the command along the route from the given child frame (the active one by default);
    // false when it is disabled or no target handles it.
    using CCommandFrame::DispatchCommand;
    bool DispatchCommand(uint32_t nID, CMdiChild* pFrom);

    // A menu of the menu bar that shows only while a child frame of the template (by its resource
    // id) is active.
    QMenu* AddTemplateMenu(uint32_t nTemplateId, const QString& strTitle);
    // A key of the template's child frames: while one of them is active it runs the command, and
    // the frame's own actions give up the same key.
    void AddTemplateKey(uint32_t nTemplateId, uint32_t nID, const QKeySequence& key);
    // The template whose menus and keys are shown; 0 while the frame's own are.
    uint32_t GetShownTemplate() const { return m_nShownTemplate; }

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
    struct CTemplateMenus {
        std::vector<QMenu*> m_menus;
        std::vector<std::pair<uint32_t, QKeySequence>> m_keys;
    };

    std::vector<CCmdTarget*> CommandRoute(CMdiChild* pFrom);
    // The menus and keys of the active child frame's template, or the frame's own.
    void ShowTemplateMenus();
    void ApplyKeys(const CTemplateMenus* pShown);
    // The framework's window commands and Exit, and the commands of the first nCount child frames.
    void CreateWindowCommands();
    void CreateChildFrameCommands(int nCount);
    // The shown child frames one above the other (Qt::Vertical) or side by side, each as long as
    // the area.
    void TileChildren(Qt::Orientation orientation);
    // The minimised child frames side by side along the bottom of the area.
    void ArrangeIcons();

    QMdiArea* m_pMdiArea;
    int m_nChildFrameCommands = 0;
    std::map<uint32_t, CTemplateMenus> m_templateMenus;
    uint32_t m_nShownTemplate = 0;
    // The keys the frame's actions have when its own menus show, taken the first time a template's
    // keys could change them.
    std::unordered_map<uint32_t, QList<QKeySequence>> m_frameKeys;
};
