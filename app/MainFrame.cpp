/*
 * Builds the main window with its bars, menus and status panes, and carries the settings between
 * the profile and the running program. The constructor loads them into m_settings, and
 * UpdateSettingsContext copies a part of them into the shared settings context. OnClose writes the
 * settings, the window placement, the bar state and the recent-file list back to the profile. In
 * between, the frame opens help pages, keeps track of whether a usable printer is set up, and
 * passes files handed over by a later start to the application object.
 */
#include "app/MainFrame.h"

#include "app/DesignDocument.h"
#include "app/FileHandOver.h"
#include "app/FramePlacement.h"
#include "app/MainApp.h"
#include "app/SplashWnd.h"
#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "common/UserAbort.h"
#include "dialogs/ContextHelp.h"
#include "icons/IconSet.h"
#include "output/AppPrinter.h"
#include "output/StepSizes.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/RecentFileList.h"
#include "raster/TileStoreOptions.h"
#include "view/ImportCommands.h"
#include "view/KELMORNView.h"
#include "view/ScanCommands.h"
#include "view/SettingsCommands.h"
#include "view/TemplateCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <algorithm>

namespace {

constexpr uint32_t kAppTitleId = 57344;
constexpr uint32_t kUntitledId = 61443;
constexpr uint32_t kHelpFileId = 650;
constexpr uint32_t kManualFileId = 651;
constexpr uint32_t ID_HELP_INFORMATION = 41201;
constexpr uint32_t ID_HELP_MANUAL = 41202;
constexpr uint32_t ID_HELP_MANUAL_BAR = 41203;

} // namespace

// The profile and the printer are kept by reference, so both must outlive the frame; CMainApp
// drops the frame first in its destructor.
CMainFrame::CMainFrame(CProfileStore& profile, int nLanguageId, CAppPrinter& printer)
    : m_profile(profile), m_printer(printer), m_printerList(printer.GetService()), m_nLanguageId(nLanguageId),
      m_programFolder(GetSettingsContext().m_programFolder) {
    setWindowTitle(QString::fromStdString(LoadString(kAppTitleId)));
    setMinimumSize(640, 480);
    SetCommandLook(&CommandIcon, &CommandTips);
    CreateToolBars();
    CreateMenus();
    CreateStatusPanes();
    // The bars exist by now, so RestoreBarState has something to apply the saved state to.
    LoadSettings();
    RestoreBarState();
    // CMainApp has already decided whether the splash screen is enabled; a batch start has it
    // turned off.
    CSplashWnd::ShowSplashScreen(this, m_nLanguageId);
    ShowPlotterBar(true);
    ShowPlotterBarForModel(true);
    KeepBrowseSettingsOnClose();
    // Printing must not go to a cutting plotter's queue, whatever the system's default.
    m_bPrinterReady = printer.SetupPrinter(nullptr, true);
}

// Creates the commands and puts them into the menus. Open, Load DXF and About get no handler here
// because the CMainApp constructor registers theirs; the handlers set in this method are those
// that need the frame.
void CMainFrame::CreateMenus() {
    QMenu* pFile = AddMenu(QStringLiteral("&File"));
    pFile->addAction(
        AddCommand(ID_FILE_NEW, QStringLiteral("&New..."), QKeySequence(QStringLiteral("Ctrl+N"))));
    pFile->addAction(
        AddCommand(ID_FILE_OPEN, QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O"))));
    pFile->addAction(
        AddCommand(ID_FILE_LOAD_DXF, QStringLiteral("Load DX&F..."), QKeySequence(QStringLiteral("Ctrl+F"))));
    pFile->addAction(AddCommand(ID_THUMBNAIL_BROWSER, QStringLiteral("Thum&bnail Browser...\tCtrl+B"),
                                QKeySequence(QStringLiteral("Ctrl+B"))));
    OnCommand(ID_THUMBNAIL_BROWSER, [this] { OnBrowse(); });
    pFile->addAction(AddCommand(ID_FILE_CLOSE, QStringLiteral("&Close")));
    pFile->addAction(
        AddCommand(ID_FILE_SAVE, QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S"))));
    pFile->addAction(AddCommand(ID_FILE_SAVE_AS, QStringLiteral("Save &As...")));
    pFile->addAction(AddCommand(ID_FILE_SAVE_TO_CARD, QStringLiteral("Save &to SD Card...")));
    pFile->addSeparator();
    pFile->addAction(AddCommand(ID_PREFERENCES, QStringLiteral("Pr&eferences...")));
    OnCommand(ID_PREFERENCES, [this] { OnPreferences(); });
    pFile->addAction(AddCommand(ID_SELECT_SOURCE, QStringLiteral("&Select Source...")));
    pFile->addAction(AddCommand(ID_ACQUIRE, QStringLiteral("&Acquire...")));
    pFile->addSeparator();
    AddRecentFiles(*pFile);
    pFile->addSeparator();
    pFile->addAction(
        AddCommand(ID_APP_EXIT, QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+Q"))));
    CreateEditMenu();
    QMenu* pView = AddMenu(QStringLiteral("&View"));
    AddViewCommands(*pView);
    pView->addSeparator();
    AddBarToggles(*pView);
    pView->addSeparator();
    pView->addAction(AddCommand(ID_VIEW_GRID_SETTINGS, QStringLiteral("Gr&id Settings...")));
    pView->addAction(AddCommand(ID_METAFILE_SETTINGS, QStringLiteral("Me&tafile Settings...")));
    QMenu* pInsert = AddMenu(QStringLiteral("&Insert"));
    pInsert->addAction(AddCommand(ID_INSERT_IMAGE_FILE, QStringLiteral("Image &File...")));
    pInsert->addAction(AddCommand(ID_INSERT_METAFILE, QStringLiteral("&Metafile...")));
    pInsert->addAction(AddCommand(ID_INSERT_FILE, QStringLiteral("&File...")));
    pInsert->addSeparator();
    pInsert->addAction(AddCommand(ID_INSERT_TEMPLATE, QStringLiteral("&Templates...")));
    pInsert->addAction(AddCommand(ID_INSERT_SHAPES, QStringLiteral("S&hapes...")));
    pInsert->addAction(AddCommand(ID_MY_LIBRARY, QStringLiteral("My Library...")));
    CreateDrawMenu();
    CreateOutputMenu();
    AddWindowMenu(QStringLiteral("&Window"));
    QMenu* pHelp = AddMenu(QStringLiteral("&Help"));
    pHelp->addAction(AddCommand(ID_HELP_HINTS, QStringLiteral("Voltari &hints")));
    pHelp->addAction(AddCommand(ID_HELP_MANUAL, QStringLiteral("User's &Manual")));
    AddWebCommands(*pHelp);
    pHelp->addAction(AddCommand(ID_APP_ABOUT, QStringLiteral("&About...")));
    CreateBrowseMenus(*pHelp);
    // Two identifiers lead to the same help file, so that it opens in the same way whichever of
    // them is sent. The manual below is arranged alike.
    for (const uint32_t nID : {ID_HELP_HINTS, ID_HELP_INFORMATION})
        OnCommand(nID, [this] { OpenHelpFile(kHelpFileId); });
    for (const uint32_t nID : {ID_HELP_MANUAL, ID_HELP_MANUAL_BAR})
        OnCommand(nID, [this] { OpenHelpFile(kManualFileId); });
    // With no view to fill them, the panes stay empty.
    for (const uint32_t nID : {ID_INDICATOR_POSITION, ID_INDICATOR_WIDTH, ID_INDICATOR_HEIGHT})
        OnUpdateCommand(nID, [](CCmdUI& cmdUI) { cmdUI.SetText({}); });
}

void CMainFrame::AddRecentFiles(QMenu& fileMenu) {
    std::vector<QAction*> recent;
    // The actions for the largest possible list are made once and stay in the menu. Afterwards
    // only their text and visibility change.
    for (uint32_t i = 0; i < CRecentFileList::kMaxSize; ++i) {
        recent.push_back(CommandAction(ID_FILE_MRU_FILE1 + i));
        fileMenu.addAction(recent.back());
    }
    // Runs each time the menu opens, so the entries follow the list as it is at that moment.
    // Without an application object or a list, all of them are hidden.
    connect(&fileMenu, &QMenu::aboutToShow, this, [recent] {
        const CMainApp* pApp = CMainApp::Get();
        const CRecentFileList* pList = pApp ? pApp->RecentFileList() : nullptr;
        for (size_t i = 0; i < recent.size(); ++i) {
            const bool bUsed = pList && i < pList->GetEntries().size();
            recent[i]->setVisible(bUsed);
            // The first entry "/jobs/sign.dxf" becomes "&1 sign.dxf", with the digit as its access
            // key. The number is filled in before the name, so a "%1" inside a file name is left
            // alone.
            if (bUsed)
                recent[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(
                    std::filesystem::path(pList->GetEntries()[i]).filename().string())));
        }
    });
}

// Asks for a refresh first, so the answer follows printers that were added or removed since the
// last call.
bool CMainFrame::IsPrinterReady() const {
    RefreshPrinterReady(false);
    return m_bPrinterReady;
}

// Does nothing while the printer list reports no change, which keeps IsPrinterReady cheap to call
// often. It is const although it updates m_bPrinterReady, because that member only caches an
// answer.
void CMainFrame::RefreshPrinterReady(bool bNow) const {
    if (!m_printerList.HasChanged(bNow))
        return;
    std::string strDevice;
    // True when a printer is chosen and the system can still describe it.
    const bool bListed =
        m_printer.GetPrinterNames(nullptr, &strDevice, nullptr) && m_printer.GetPrinterInfo(strDevice);
    // A chosen printer that is still there and ready is kept. A new one is set up only when the
    // old one has gone or none was ready before, and the flag then tells whether that worked.
    if (!bListed || !m_bPrinterReady)
        m_bPrinterReady = m_printer.SetupPrinter(nullptr, true);
}

void CMainFrame::CreateStatusPanes() {
    AddIndicator(ID_INDICATOR_WIDTH, QStringLiteral("Width : 99999999"));
    AddIndicator(ID_INDICATOR_HEIGHT, QStringLiteral("Height : 99999999"));
    AddIndicator(ID_INDICATOR_POSITION, QStringLiteral(" 99999999, 99999999 "));
}

void CMainFrame::OpenHelpFile(uint32_t nFileNameId) {
    OpenHelpPage(nFileNameId, std::nullopt, CMainApp::Get()->Prompter());
}

// The counter is raised before it is used, so a count of 0 gives a name ending in 1. It does not
// go down when a document closes, so numbers are not given out again.
std::string CMainFrame::GetNextUntitledName() {
    return LoadString(kUntitledId) + std::to_string(++m_nUntitledCount);
}

// pTest is a plain function pointer, so only lambdas without captures can be passed. Documents of
// the template that are not CDesignDocument are skipped, and without an application or a design
// template the answer is false.
bool CMainFrame::AnyDesign(bool (*pTest)(const CKELMORNDoc&)) {
    const CMainApp* pApp = CMainApp::Get();
    if (!pApp || !pApp->m_pDesignTemplate)
        return false;
    const auto& documents = pApp->m_pDesignTemplate->GetDocuments();
    return std::any_of(documents.begin(), documents.end(), [pTest](const auto& pDocument) {
        const auto* pDesign = dynamic_cast<const CDesignDocument*>(pDocument.get());
        return pDesign && pTest(pDesign->GetDesign());
    });
}

// A design that is busy or still loading, or a busy browser, keeps the window open.
bool CMainFrame::CanClose() {
    return !AnyDesign([](const CKELMORNDoc& doc) { return doc.m_bBusy || doc.m_bLoading; }) &&
           !AnyBrowseBusy();
}

void CMainFrame::keyPressEvent(QKeyEvent* pEvent) {
    // Escape during a load only raises the abort flag; nothing is stopped here. The event is
    // accepted and not passed on, so the key has no second effect. At any other time it takes the
    // normal way through CMdiFrame.
    if (pEvent->key() == Qt::Key_Escape && AnyDesign([](const CKELMORNDoc& doc) { return doc.m_bLoading; })) {
        g_bUserAbort = 1;
        pEvent->accept();
        return;
    }
    CMdiFrame::keyPressEvent(pEvent);
}

void CMainFrame::LoadSettings() {
    // Both imperial systems that Qt knows, the US and the UK one, give false.
    const bool bMetric = QLocale::system().measurementSystem() == QLocale::MetricSystem;
    m_settings.Load(m_profile, m_nLanguageId, bMetric, m_programFolder.string());
    // Must follow Load, because it copies the values that were just read.
    UpdateSettingsContext();
    ApplyTileStoreSettings(m_settings.m_nUseTempFile != 0, m_settings.m_nUserTempFolder != 0,
                           m_settings.m_strTempFolder, m_settings.m_nTempCompress != 0);
}

// The context holds copies, so a change to m_settings reaches its readers only after this method
// has run again.
void CMainFrame::UpdateSettingsContext() {
    CSettingsContext& context = GetSettingsContext();
    context.m_bLetterPlotter = m_settings.m_bLetterPlotter;
    context.m_nPlotterModel = m_settings.m_nPlotterModel;
    // The step size is the one value that is worked out and not copied: it depends on the chosen
    // step name and on the unit together, so a change to either needs a new call.
    context.m_nStepSize = GetStepSizeValue(m_settings.m_nStepSizeName, m_settings.m_nSettingUnit);
    context.m_nSettingUnit = m_settings.m_nSettingUnit;
    context.m_bSortNoneDisable = m_settings.m_nSortNoneDisable != 0;
    context.m_strPlotHeader = m_settings.m_strPlotHeader;
    // The settings call this text the footer and the context calls it the trailer; it is the same
    // text.
    context.m_strPlotTrailer = m_settings.m_strPlotFooter;
    context.m_nPromote = m_settings.m_nPromote;
    context.m_nRapidView = m_settings.m_nRapidView;
    context.m_nDefaultResolution = m_settings.m_nDefaultResolution;
}

void CMainFrame::SaveSettings() {
    m_settings.Save(m_profile);
}

// Kept out of the constructor so that CMainApp can finish a batch run without calling it.
void CMainFrame::RestorePlacement() {
    CFramePlacement placement;
    placement.Load(m_profile);
    placement.ShowWindow(*this);
}

// A record that holds no file is ignored. A file takes the same way as one from the command line,
// so a template is placed into a design, and nothing is opened while a dialog blocks the frame.
void CMainFrame::OnCopyData(const CCopyData& record) {
    if (const std::optional<std::string> path = FileFromHandOver(record))
        if (CMainApp* pApp = CMainApp::Get())
            pApp->OpenCommandLineFile(*path);
}

// Writes to the profile that CMainApp owns, so it has to run while that object is still alive. The
// placement is read from the live window, which must therefore still exist at this point.
void CMainFrame::OnClose() {
    SaveSettings();
    CFramePlacement::Of(*this).Save(m_profile);
    SaveBarState();
    // The recent-file list belongs to the application object, but it is saved here so that it
    // reaches the profile together with the frame's own state.
    if (const CMainApp* pApp = CMainApp::Get(); pApp && pApp->RecentFileList())
        pApp->RecentFileList()->WriteList(m_profile);
}
