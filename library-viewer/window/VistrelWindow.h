#pragma once
// The viewer's main window "My Library": the folder tree on the left, the design grid on the
// right, the option pager above and the status bar below, with the start-up that fills them.

#include "library-viewer/ViewerSettings.h"
#include "library-viewer/window/DesignGrid.h"
#include "library-viewer/window/FolderCommands.h"
#include "library-viewer/window/FolderNameDialog.h"
#include "library-viewer/window/FolderTree.h"
#include "library-viewer/window/ViewerContext.h"
#include "platform/ProfileStore.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

class CSplashWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

struct CVistrelSetup {
    CPrompter& m_prompter;
    CProfileStore& m_settings;       // the viewer's own profile
    CProfileStore& m_updateSettings; // the update component's profile
    std::filesystem::path m_installPath;
    std::filesystem::path m_programFolder; // the viewer's own, with the design program beside it
    std::filesystem::path m_databaseFile;
    std::string m_strVersion; // the full version; empty when unknown
    CSplashWindow* m_pSplash = nullptr;
};

class CVistrelWindow : public QWidget {
public:
    explicit CVistrelWindow(const CVistrelSetup& setup);
    ~CVistrelWindow() override;

    // Settings, install path, database and tree; false when the viewer is to end (the window is
    // then closed and nothing is saved).
    bool Start();

    bool IsReadOnlyLibrary() const { return m_context.m_bReadOnlyLibrary; }
    // The drops on the tree, as its drag and drop delivers them.
    void DropDesigns(QTreeWidgetItem* pTarget);
    void DropFolder(QTreeWidgetItem* pTarget);
    // Ctrl+U: offers to force the check, which finds no update server.
    void CheckForUpdates(bool bOfferForce);
    // Brings the window to the front, restored when minimised (for a later start).
    void BringToFront();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    // Sees the keys of the window before its controls, and the grid's resizes.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BuildControls();
    void Inform(const char* pszStep);
    CViewerSettings RestoreSettings();
    void SelectLastFolder(const std::string& strLastFolder);
    bool OpenLibrary();

    // A Table View whose column count no longer fits the grid's width is built again.
    void GridResized();
    void FolderSelected();
    void RebuildGrid();
    void FillGrid();
    void Search();
    void DeleteDesigns();
    void OpenDesign();
    // F1: the viewer's help page from the factory data folder.
    void ShowHelp();
    void ShowOpenFailure(const std::vector<std::string>& lines);
    void CenterPanel(QWidget* pPanel);
    void SetImageCount(int nCount);
    void SetShortVersionText();

    CVistrelSetup m_setup;
    CViewerContext m_context;
    std::string m_strShortVersion;
    bool m_bStarting = true;
    bool m_bShowing = false;
    bool m_bClosing = false;

    CFolderTree* m_pTree;
    CDesignGrid* m_pGrid;
    CFolderNameDialog* m_pFolderDialog;
    CFolderCommands m_folders;
    QTabWidget* m_pPager;
    QComboBox* m_pImageView;
    QComboBox* m_pImageSize;
    QCheckBox* m_pExpandSubFolders;
    QLineEdit* m_pSearchText;
    QPushButton* m_pSearch;
    QPushButton* m_pAddFolder;
    QPushButton* m_pRemoveFolder;
    QPushButton* m_pRenameFolder;
    QPushButton* m_pDeleteShape;
    QPushButton* m_pOpenShape;
    QLabel* m_pFolderHint;
    QStatusBar* m_pStatus;
    QLabel* m_statusPanels[3];
    QLabel* m_pPleaseWait;
    QWidget* m_pErrorPanel;
    QPlainTextEdit* m_pErrorMemo;
};
