// The main frame's tool bars: their creation and docking, their state in the profile, the View
// menu's bar toggles, the Zevo bar by plotter model and the web-page commands.

#include "app/DrawToolBar.h"
#include "app/EditToolBar.h"
#include "app/FillToolBar.h"
#include "app/LineToolBar.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/PlotterToolBar.h"
#include "app/StandardToolBar.h"
#include "common/StringTable.h"
#include "platform/qt/MdiChild.h"
#include "view/KELMORNView.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUrl>
#include <vector>

namespace {

constexpr const char* kBarStateSection = "ToolBarStateD";
constexpr const char* kBarStateKey = "State";
// Qt's reading of a damaged state can take minutes on counts it trusts, so only a state whose
// checksum still matches reaches it.
constexpr const char* kBarStateCheckKey = "StateCheck";
constexpr uint32_t kBrowserFailedId = 1616;

// Bumped when the bars change, so that a state of other bars is not applied to these.
constexpr int kBarStateVersion = 1;

int BarStateChecksum(const QByteArray& state) {
    return int(qChecksum(state));
}

bool HasPlotterBar(int nModel) {
    return (nModel >= 101 && nModel <= 106) || (nModel >= 202 && nModel <= 205);
}

} // namespace

void CMainFrame::CreateToolBars() {
    m_pStandardBar = new CStandardToolBar(*this);
    m_pEditBar = new CEditToolBar(*this);
    m_pDrawBar = new CDrawToolBar(*this);
    m_pDrawBar->SetupTextButtons(m_nLanguageId);
    m_pLineBar = new CLineToolBar(*this);
    m_pFillBar = new CFillToolBar(*this);
    m_pPlotterBar = new CPlotterToolBar(*this);

    addToolBar(Qt::TopToolBarArea, m_pStandardBar);
    addToolBar(Qt::TopToolBarArea, m_pEditBar);
    addToolBar(Qt::LeftToolBarArea, m_pDrawBar);
    addToolBar(Qt::BottomToolBarArea, m_pLineBar);
    addToolBar(Qt::BottomToolBarArea, m_pFillBar);
    addToolBar(Qt::BottomToolBarArea, m_pPlotterBar);

    // A design view that becomes active shows no line or fill until its selection fills the bars.
    connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* pWindow) {
        const auto* pChild = dynamic_cast<CMdiChild*>(pWindow);
        if (pChild && dynamic_cast<CKELMORNView*>(pChild->GetActiveView())) {
            m_pLineBar->ClearControls();
            m_pFillBar->ClearControls();
        }
    });
}

void CMainFrame::RestoreBarState() {
    const std::string strState = m_profile.GetString(ProfileScope::user, kBarStateSection, kBarStateKey, "");
    if (strState.empty())
        return;
    const QByteArray state = QByteArray::fromBase64(QByteArray::fromStdString(strState));
    if (m_profile.GetInt(ProfileScope::user, kBarStateSection, kBarStateCheckKey, -1) !=
        BarStateChecksum(state))
        return;
    // Qt applies a state only once it has read it whole, so a refused one leaves the designed docking.
    restoreState(state, kBarStateVersion);
    // Whatever the state says, the Zevo bar stays the bottom row's last bar.
    addToolBar(Qt::BottomToolBarArea, m_pPlotterBar);
}

void CMainFrame::SaveBarState() {
    const QByteArray state = saveState(kBarStateVersion);
    m_profile.WriteString(kBarStateSection, kBarStateKey, state.toBase64().toStdString());
    m_profile.WriteInt(kBarStateSection, kBarStateCheckKey, BarStateChecksum(state));
}

void CMainFrame::ShowPlotterBar(bool bShow) {
    SetBarVisible(*m_pPlotterBar, bShow);
}

void CMainFrame::ShowPlotterBarForModel(bool bShow) {
    ShowPlotterBar(bShow && HasPlotterBar(m_settings.m_nPlotterModel));
}

void CMainFrame::AddBarToggles(QMenu& viewMenu) {
    const std::pair<uint32_t, QToolBar*> toggles[] = {{kBarToggleIds[0], m_pDrawBar},
                                                      {kBarToggleIds[1], m_pLineBar},
                                                      {kBarToggleIds[2], m_pFillBar},
                                                      {kBarToggleIds[3], m_pEditBar}};
    const QString texts[] = {QStringLiteral("&Draw Tools"), QStringLiteral("Li&ne Tools"),
                             QStringLiteral("Fi&ll Tools"), QStringLiteral("&Edit Tools")};
    for (size_t i = 0; i < std::size(toggles); ++i) {
        const auto [nID, pBar] = toggles[i];
        viewMenu.addAction(AddCommand(nID, texts[i]));
        OnCommand(nID, [this, pBar] { ToggleBar(*pBar); });
        OnUpdateCommand(nID, [pBar](CCmdUI& cmdUI) {
            cmdUI.Enable();
            cmdUI.SetCheck(!pBar->isHidden());
        });
    }
}

void CMainFrame::ToggleBar(QToolBar& bar) {
    SetBarVisible(bar, bar.isHidden());
}

void CMainFrame::SetBarVisible(QToolBar& bar, bool bVisible) {
    if (bar.isHidden() != bVisible)
        return;
    const QRect area(QPoint(0, 0), MdiArea()->viewport()->size());
    std::vector<QMdiSubWindow*> filling;
    for (QMdiSubWindow* pChild : MdiArea()->subWindowList())
        if (!pChild->isMaximized() && !pChild->isMinimized() && pChild->geometry() == area)
            filling.push_back(pChild);
    bar.setVisible(bVisible);
    // The frame lays itself out at once, so that the frames that filled the document area fill it
    // as it is now.
    layout()->activate();
    for (QMdiSubWindow* pChild : filling)
        pChild->setGeometry(QRect(QPoint(0, 0), MdiArea()->viewport()->size()));
}

void CMainFrame::AddWebCommands(QMenu& helpMenu) {
    helpMenu.addSeparator();
    helpMenu.addAction(AddCommand(41210, QStringLiteral("&QUORVANE Web site")));
    helpMenu.addAction(AddCommand(41212, QStringLiteral("&Zevo Web site")));
    helpMenu.addAction(AddCommand(41214, QStringLiteral("&Ostrane Web site")));
    for (const auto& [nID, nAddressId] :
         {std::pair{41210u, 660u}, std::pair{41211u, 661u}, std::pair{41212u, 662u}, std::pair{41213u, 662u},
          std::pair{41214u, 664u}})
        OnCommand(nID, [this, nAddressId] { OpenWebPage(nAddressId); });
}

void CMainFrame::OpenWebPage(uint32_t nAddressId) {
    const std::string& strAddress = LoadString(nAddressId);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bOpened =
        !strAddress.empty() &&
        QDesktopServices::openUrl(QUrl(QString::fromStdString(strAddress), QUrl::StrictMode));
    QApplication::restoreOverrideCursor();
    if (!bOpened)
        CMainApp::Get()->Prompter().MessageBoxId(kBrowserFailedId, PromptButtons::ok,
                                                 PromptIcon::exclamation);
}
