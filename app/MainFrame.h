#pragma once
// The design program's main window: the multi-document frame with its status bar and menus, the
// settings block of the profile, the start flags, and the hand-over from a later start.

#include "app/FrameSettings.h"
#include "app/PrinterListWatch.h"
#include "model/DrawSelection.h"
#include "platform/CopyData.h"
#include "platform/ProfileStore.h"
#include "platform/qt/MdiFrame.h"
#include "view/BrowseHost.h"
#include "view/EditCommands.h"
#include "view/ViewHost.h"

#include <QPointer>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

inline constexpr uint32_t ID_PREFERENCES = 40202;
inline constexpr uint32_t ID_THUMBNAIL_BROWSER = 40206;
inline constexpr uint32_t ID_HELP_HINTS = 41200;
// The switches of the Draw, Line, Fill and Edit bars.
inline constexpr std::array<uint32_t, 4> kBarToggleIds{40604, 40605, 40606, 40607};

class CAppPrinter;
class CBrowseFrame4Template;
class CFramePreview;
class CKELMORNView;
class CKELMORNDoc;
class QKeyEvent;
class CDrawToolBar;
class CEditToolBar;
class CFillToolBar;
class CLineToolBar;
class CPlotterToolBar;
class CStandardToolBar;
class QMenu;
class QToolBar;

class CMainFrame : public CMdiFrame, public CViewHost, public CBrowseHost {
public:
    // Reads the settings, shows the splash (when enabled) over the new frame and sets up the
    // application's printer.
    CMainFrame(CProfileStore& profile, int nLanguageId, CAppPrinter& printer);

    // The profile's settings into the block, and what the core reads of them into the settings
    // context.
    void LoadSettings();
    void SaveSettings();
    // Preferences: the plotter model and the unit. A new model resets the printer of every open
    // design for that model and shows or hides the Zevo bar.
    void OnPreferences();

    const std::filesystem::path& GetProgramFolder() const { return m_programFolder; }
    const std::string& GetCutFolder() const { return m_settings.m_strCutFolder; }
    const std::string& GetDxfFolder() const { return m_settings.m_strDxfFolder; }
    // "Untitled" followed by the next number.
    std::string GetNextUntitledName();

    // Shows the frame at the placement of the profile's "Frame" section.
    void RestorePlacement();

    // A copy-data message of a later start: a file hand-over opens its file; anything else, or a
    // block without its terminating zero, is ignored.
    void OnCopyData(const CCopyData& record);

    // The Zevo bar shown or hidden at once; for the model only those plotters that have it pass a
    // request to show.
    void ShowPlotterBar(bool bShow);
    void ShowPlotterBarForModel(bool bShow);
    // The bars' docking state into the profile, with the checksum that lets it back in.
    void SaveBarState();

    // The thumbnail browser: the open one comes to the front; else a new one walks to "Browse
    // Tree" when it is set, to "Browse Folder" when not, and shows.
    void OnBrowse();
    // The browser's side of the frame: its files open as the application opens them.
    void OpenDocumentFile(const std::filesystem::path& path) override;
    void SetBrowseFolder(const std::string& strFolder) override { m_settings.m_strBrowseFolder = strFolder; }
    void SetBrowseTree(const std::string& strTreePath) override { m_settings.m_strBrowseTree = strTreePath; }

    // The editing views' side of the frame: one clipboard set for every document.
    CDrawSelection& Clipboard() override { return m_clipboard; }
    void ShowLineAttributes(const CLineAttributes& line) override;
    void ShowFillAttributes(const CFillRecord& fill) override;
    // Set up again first when the system's printers have changed.
    bool IsPrinterReady() const override;
    void SetPrinterReady(bool bReady) override { m_bPrinterReady = bReady; }
    CAppPrinter& Printer() override { return m_printer; }
    CProfileStore& Profile() override { return m_profile; }
    QWidget* MainWindow() override { return this; }
    bool GetInsideMessagePrint() const override { return m_settings.m_nInsideMessagePrint != 0; }
    void SetInsideMessagePrint(bool bOn) override { m_settings.m_nInsideMessagePrint = bOn ? 1 : 0; }
    int GetOutputTab() const override { return m_settings.m_nOutputSetupTab; }
    void SetOutputTab(int nTab) override { m_settings.m_nOutputSetupTab = nTab; }
    void PostCommand(uint32_t nID) override;
    void PopupContextMenu(const QPoint& ptScreen, uint32_t nMenuId) override;
    std::array<uint32_t, 16> GetCustomColors() const override;
    int32_t GetMetaFileColor(int nIndex) const override {
        return m_settings.m_metaFileColors.at(size_t(nIndex));
    }
    // The picker comes to the front whenever this window is activated while it runs.
    std::string RunPicker(bool bShapes) override;
    // The picker while it runs, else null.
    CBrowseFrame4Template* GetPicker() const;
    void SetCustomColors(const std::array<uint32_t, 16>& colors) override;
    // A context menu of the editing view, built on the frame's commands: the general one, or
    // IDR_ADD_ANCHOR_MENU and IDR_DELETE_ANCHOR_MENU of point editing.
    std::unique_ptr<QMenu> BuildContextMenu(uint32_t nMenuId = IDR_CONTEXT_MENU);
    // The output preview of the view's design in a window of its own, with this window hidden and
    // disabled until it closes; a previous preview closes first. False, and this window as it was,
    // when no preview could be made.
    bool ShowOutputPreview(CKELMORNView& view) override;
    // Makes the preview's frame; nullptr when it cannot be made.
    std::function<CFramePreview*(CKELMORNView& view)> m_pfnCreatePreview;

    CStandardToolBar& StandardToolBar() const { return *m_pStandardBar; }
    CEditToolBar& EditToolBar() const { return *m_pEditBar; }
    CDrawToolBar& DrawToolBar() const { return *m_pDrawBar; }
    CLineToolBar& LineToolBar() const { return *m_pLineBar; }
    CFillToolBar& FillToolBar() const { return *m_pFillBar; }
    CPlotterToolBar& PlotterToolBar() const { return *m_pPlotterBar; }

    CFrameSettings m_settings;
    int m_nStartFlags = 0;
    // Set while a handed-over template makes a new document, which then skips its settings dialog.
    bool m_bQuietNewDocument = false;
    // The result of the last printer set-up, which the output and print commands go by.
    mutable bool m_bPrinterReady = false;
    // When the system's printers have changed since the last look (at once with bNow, else at most
    // once in a while), the printer is set up again unless it is still listed and ready.
    void RefreshPrinterReady(bool bNow) const;

protected:
    // Refused while a design document is busy (a plotter job or a load runs) or a browser scans.
    bool CanClose() override;
    // Writes the settings, then the placement.
    void OnClose() override;
    // Escape during a load cancels it: the new document's view is still hidden and cannot take the
    // key, so the frame gets it.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // True when a design document passes the test.
    static bool AnyDesign(bool (*pTest)(const CKELMORNDoc&));
    static bool AnyBrowseBusy();
    // Every browser's scan stopped and ended, before settings that scans read change.
    static void StopBrowseScans();
    // A browser's folder and tree path go into the profile when it closes, not only with the rest
    // of the settings.
    void KeepBrowseSettingsOnClose();
    // What the core reads of the block, into the settings context.
    void UpdateSettingsContext();
    void CreateMenus();
    // The recent files, shown as far as the list holds files whenever the menu opens.
    void AddRecentFiles(QMenu& fileMenu);
    // The menus while a browser is active; its Help menu holds the entries of the frame's.
    void CreateBrowseMenus(const QMenu& helpMenu);
    void CreateDrawMenu();
    void CreateEditMenu();
    void CreateOutputMenu();
    // The view switches and zoom commands of the View menu.
    void AddViewCommands(QMenu& viewMenu);
    void CreateStatusPanes();
    // The six bars docked as designed, then as the profile's "ToolBarStateD" last left them.
    void CreateToolBars();
    void RestoreBarState();
    void AddBarToggles(QMenu& viewMenu);
    void ToggleBar(QToolBar& bar);
    // The frame is laid out again at once: a child frame that filled the document area fills it.
    void SetBarVisible(QToolBar& bar, bool bVisible);
    void AddWebCommands(QMenu& helpMenu);
    // The address of the string; an empty or failing one is reported.
    void OpenWebPage(uint32_t nAddressId);
    // The help file or the manual in the program folder, opened with the desktop's viewer.
    void OpenHelpFile(uint32_t nFileNameId);

    CDrawSelection m_clipboard;
    CProfileStore& m_profile;
    CAppPrinter& m_printer;
    mutable CPrinterListWatch m_printerList;
    int m_nLanguageId;
    int m_nUntitledCount = 0;
    std::filesystem::path m_programFolder;
    CStandardToolBar* m_pStandardBar = nullptr;
    CEditToolBar* m_pEditBar = nullptr;
    CDrawToolBar* m_pDrawBar = nullptr;
    CLineToolBar* m_pLineBar = nullptr;
    CFillToolBar* m_pFillBar = nullptr;
    CPlotterToolBar* m_pPlotterBar = nullptr;
    QPointer<CFramePreview> m_pPreview;
    QPointer<CBrowseFrame4Template> m_pPicker;
};
