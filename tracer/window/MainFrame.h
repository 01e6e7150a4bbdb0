#pragma once
// mark's main window: the menu, the edit tool bar "Bearbeitungsleiste", the image bar "Bildleiste",
// the status bar with the pointer's position, the saved placement and the help. A command goes to
// the view, the document, this frame and the application in turn; the frame runs the image bar's
// conversion and step buttons, forwarding them to the view, and decides their states.

#include "platform/qt/CommandFrame.h"
#include "tracer/window/MarkContext.h"

#include <QString>
#include <cstdint>

class QAction;
class QToolBar;

namespace mark {

class CImageBar;
class CMarkApp;
class CMarkView;

class CMainFrame : public CCommandFrame, public CMarkViewHost {
public:
    explicit CMainFrame(CMarkApp& app);
    ~CMainFrame() override;

    CMarkView& View() const { return *m_pView; }
    CImageBar& ImageBar() const { return *m_pImageBar; }
    QToolBar& EditBar() const { return *m_pEditBar; }
    bool IsUnitInch() const { return m_bUnitInch; }

    // Shows the window where the settings last left it.
    void ShowPlaced();

    void ShowImageButtons(bool bImageMode) override;
    void SetFrameTitle(const std::string& strTitle) override;
    void UnitChanged() override;
    QRect BrushButtonRect() const override;

protected:
    std::vector<CCmdTarget*> CommandRoute() override;
    // Asks whether unsaved data may go, then keeps the placement.
    void closeEvent(QCloseEvent* pEvent) override;
    // A data file dropped on the window opens.
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void CreateMenus();
    void CreateEditBar();
    void CreateImageBar();
    void CreateStatusBar();
    void RegisterCommands();
    void RegisterBarStates();
    // The conversion with the image bar's thickness, unit and outer-only choice.
    void ConvertCommand(bool bSwapButtons);
    void OnThicknessChanged(int nValue);

    CMarkApp& m_app;
    CMarkView* m_pView;
    CImageBar* m_pImageBar = nullptr;
    QToolBar* m_pEditBar = nullptr;
    QAction* m_pBrushAction = nullptr;
    bool m_bUnitInch;
};

} // namespace mark
