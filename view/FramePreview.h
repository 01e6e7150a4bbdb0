#pragma once
// The output preview's own top-level window: one preview view over the design, its menu, three tool
// bars fixed at the top and a status bar that says "Ready". While it is open the main window is
// hidden and disabled; when it closes the main window comes back where the preview was, and the
// view's result reaches the editing view as its Print (57607) or plotter output (40204) command.

#include "platform/qt/CommandFrame.h"
#include "view/OutputCommands.h"
#include "view/ViewPreview.h"

#include <QPointer>

class CDocument;

class CFramePreview : public CCommandFrame {
public:
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 480;

    // The frame starts hidden at the main window's normal place, maximised when it is. The view
    // joins the views of pDocument, the framework's document of the design.
    CFramePreview(CKELMORNDoc& doc, CDocument* pDocument, QWidget* pMainWindow);

    CViewPreview& GetView() const { return *m_pView; }

protected:
    std::vector<CCmdTarget*> CommandRoute() override;
    void closeEvent(QCloseEvent* pEvent) override;
    // A new palette of the frame reaches every window inside it, even one with a palette of its own,
    // so each repaints in it; on activation the view alone is given it again. Neither is consumed.
    void changeEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    void CreateMenus();
    void CreateToolBars();
    // Menu 113: the view's commands, then the output commands.
    void RunContextMenu(const QPoint& ptScreen);

    CViewPreview* m_pView;
    QPointer<QWidget> m_pMainWindow;
};
