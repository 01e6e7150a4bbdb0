#include "app/MainFrame.h"

#include "app/FileHandOver.h"
#include "app/FramePlacement.h"
#include "app/MainApp.h"
#include "app/SplashWnd.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "output/StepSizes.h"
#include "platform/qt/CommandIds.h"

#include <QLocale>
#include <QMenu>

namespace {

constexpr uint32_t kAppTitleId = 57344;

} // namespace

CMainFrame::CMainFrame(CProfileStore& profile, int nLanguageId)
    : m_profile(profile), m_nLanguageId(nLanguageId), m_programFolder(GetSettingsContext().m_programFolder) {
    setWindowTitle(QString::fromStdString(LoadString(kAppTitleId)));
    setMinimumSize(640, 480);
    CreateMenus();
    LoadSettings();
    CSplashWnd::ShowSplashScreen(this, m_nLanguageId);
}

void CMainFrame::CreateMenus() {
    QMenu* pFile = AddMenu(QStringLiteral("&File"));
    pFile->addAction(
        AddCommand(ID_FILE_NEW, QStringLiteral("&New..."), QKeySequence(QStringLiteral("Ctrl+N"))));
    pFile->addAction(
        AddCommand(ID_FILE_OPEN, QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O"))));
    pFile->addAction(
        AddCommand(ID_FILE_LOAD_DXF, QStringLiteral("Load DX&F..."), QKeySequence(QStringLiteral("Ctrl+F"))));
    QMenu* pHelp = AddMenu(QStringLiteral("&Help"));
    pHelp->addAction(AddCommand(ID_APP_ABOUT, QStringLiteral("&About...")));
}

void CMainFrame::LoadSettings() {
    const bool bMetric = QLocale::system().measurementSystem() == QLocale::MetricSystem;
    m_settings.Load(m_profile, m_nLanguageId, bMetric, m_programFolder.string());
    CSettingsContext& context = GetSettingsContext();
    context.m_bLetterPlotter = m_settings.m_bLetterPlotter;
    context.m_nPlotterModel = m_settings.m_nPlotterModel;
    context.m_nStepSize = GetStepSizeValue(m_settings.m_nStepSizeName, m_settings.m_nSettingUnit);
    context.m_bSortNoneDisable = m_settings.m_nSortNoneDisable != 0;
    context.m_strPlotHeader = m_settings.m_strPlotHeader;
    context.m_strPlotTrailer = m_settings.m_strPlotFooter;
}

void CMainFrame::SaveSettings() {
    m_settings.Save(m_profile);
}

void CMainFrame::RestorePlacement() {
    CFramePlacement placement;
    placement.Load(m_profile);
    placement.ShowWindow(*this);
}

void CMainFrame::OnCopyData(const CCopyData& record) {
    if (const std::optional<std::string> path = FileFromHandOver(record))
        if (CMainApp* pApp = CMainApp::Get())
            pApp->OpenCommandLineFile(*path);
}

void CMainFrame::OnClose() {
    SaveSettings();
    CFramePlacement::Of(*this).Save(m_profile);
}
