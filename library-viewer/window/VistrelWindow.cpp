/*
 * Runs the main window: the node selected in the tree decides which designs fill the grid, and
 * buttons, drops and keys act on the two. Start has to run before the window is shown; it restores
 * the settings, opens the database and selects a folder, after which showEvent builds the grid.
 * RebuildGrid is the path by which this window refills the grid, whether for a selection, a
 * search, a delete, a drop or a resize. The flags m_bStarting, m_bShowing and m_bClosing hold back
 * rebuilds, or the saving of settings, while the window is in transition.
 */
#include "library-viewer/window/VistrelWindow.h"

#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "library-viewer/GridCells.h"
#include "library-viewer/OpenFailure.h"
#include "library-viewer/TemplateListing.h"
#include "library-viewer/ViewerSettings.h"
#include "library-viewer/ViewerTexts.h"
#include "library-viewer/ViewerVersion.h"
#include "library-viewer/window/LibraryAccess.h"
#include "library-viewer/window/SplashWindow.h"
#include "platform/DetachedStart.h"
#include "platform/ProgramFolders.h"
#include "platform/qt/HelpPage.h"
#include "platform/qt/QtPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kPlacementSection = "frmMain";
constexpr const char* kPlacementKey = "Placement";
constexpr int kHintMs = 10000;

QPushButton* Button(QWidget* pParent, const char* pszName, const char* pszText, const char* pszHint) {
    auto* pButton = new QPushButton(pszText, pParent);
    pButton->setObjectName(pszName);
    pButton->setToolTip(pszHint);
    pButton->setToolTipDuration(kHintMs);
    return pButton;
}

} // namespace

// The grid and the folder commands are handed m_context, so it has to be constructed before them.
// It starts without a database and as read-only, until OpenLibrary has probed the file.
CVistrelWindow::CVistrelWindow(const CVistrelSetup& setup)
    : m_setup(setup), m_context{setup.m_prompter, CLibraryPlaces(setup.m_installPath, setup.m_programFolder),
                                nullptr, nullptr, true},
      m_pTree(new CFolderTree(this)), m_pGrid(new CDesignGrid(m_context, this)),
      m_pFolderDialog(new CFolderNameDialog(this)), m_folders(m_context, *m_pTree, *m_pFolderDialog) {
    setObjectName("frmMain");
    setWindowTitle("My Library ");
    setWindowIcon(DrawnIcon(kVistrelIcon));
    setMinimumSize(420, 200);
    resize(800, 560); // until a placement of the user's is restored
    BuildControls();
    // Filtering the whole application lets the window see keys whichever of its widgets has the
    // focus, as well as the grid's resizing.
    qApp->installEventFilter(this);
}

CVistrelWindow::~CVistrelWindow() {
    // Taken off before the members are destroyed, since eventFilter reads them.
    qApp->removeEventFilter(this);
}

void CVistrelWindow::BuildControls() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFD, 0xFD, 0xFD));
    setPalette(palette);
    setAutoFillBackground(true);

    m_pPager = new QTabWidget(this);
    m_pPager->setObjectName("pagerMain");
    auto* pOptions = new QWidget;
    m_pImageView = new QComboBox(pOptions);
    m_pImageView->setObjectName("cmbImageView");
    m_pImageView->addItems({"Table View", "List View"});
    m_pImageSize = new QComboBox(pOptions);
    m_pImageSize->setObjectName("cmbImageSize");
    m_pImageSize->addItems({"Small", "Medium", "Large"});
    m_pExpandSubFolders = new QCheckBox("Auto Expand Subfolders", pOptions);
    m_pExpandSubFolders->setObjectName("cbxExpandSubFolders");
    m_pExpandSubFolders->setToolTip(
        "Automatically expand all library subfolders under the parent folder you are clicking on");
    // Hidden and in no layout, the box still carries the stored setting from RestoreSettings to
    // closeEvent, so that saving does not lose it.
    m_pExpandSubFolders->hide();
    auto* pOptionsLayout = new QHBoxLayout(pOptions);
    pOptionsLayout->addWidget(new QLabel("Image View:", pOptions));
    pOptionsLayout->addWidget(m_pImageView);
    pOptionsLayout->addWidget(new QLabel("Image Size:", pOptions));
    pOptionsLayout->addWidget(m_pImageSize);
    pOptionsLayout->addStretch();
    auto* pSearchPage = new QWidget;
    m_pSearchText = new QLineEdit(pSearchPage);
    m_pSearchText->setObjectName("edtSearch");
    m_pSearchText->setToolTip("Enter the text you would like to search ");
    m_pSearch = Button(pSearchPage, "btnSearch", "Search Now", "");
    m_pSearch->setEnabled(false);
    auto* pSearchLayout = new QHBoxLayout(pSearchPage);
    pSearchLayout->addWidget(new QLabel("Search Designs:", pSearchPage));
    pSearchLayout->addWidget(m_pSearchText);
    pSearchLayout->addWidget(m_pSearch);
    // The pager becomes the parent of both pages, which were created without one. Their order
    // counts: other code selects the search page as number 1.
    m_pPager->addTab(pOptions, "Options");
    m_pPager->addTab(pSearchPage, "Search");

    m_pAddFolder = Button(this, "btnAddFolder", "Add Folder", "Add a subfolder to the active folder above");
    m_pRemoveFolder =
        Button(this, "btnRemoveFolder", "Remove Folder",
               "Permanently remove the active folder - no shapes will be deleted from the computer");
    m_pRenameFolder = Button(this, "btnRenameFolder", "Rename Folder", "Rename the folder");
    m_pDeleteShape = Button(this, "btnDeleteShape", "Delete Design(s)", "Delete the highlighted shapes");
    m_pOpenShape = Button(this, "btnOpenShape", "Open Design", "");
    m_pFolderHint = new QLabel(this);
    m_pFolderHint->setObjectName("lblFolderHint");
    m_pFolderHint->setTextFormat(Qt::RichText);
    auto* pDivider = new QFrame(this);
    pDivider->setObjectName("pnlDivider");
    pDivider->setFrameShape(QFrame::HLine);

    m_pStatus = new QStatusBar(this);
    m_pStatus->setObjectName("barBottom");
    m_pStatus->setSizeGripEnabled(false);
    // Panel 0 shows the version, 1 the number of images and 2 the outcome of the last drop of
    // designs.
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(m_pStatus);
        m_statusPanels[i]->setObjectName(QString("barBottomPanel%1").arg(i));
        m_pStatus->addWidget(m_statusPanels[i], 1);
    }

    // This panel and the error panel float above the layout, so they are given a size here and are
    // placed by CenterPanel when shown.
    m_pPleaseWait = new QLabel("Please Wait", this);
    m_pPleaseWait->setObjectName("pnlPleaseWait");
    m_pPleaseWait->setFrameShape(QFrame::Panel);
    m_pPleaseWait->setAlignment(Qt::AlignCenter);
    m_pPleaseWait->resize(160, 40);
    m_pPleaseWait->hide();
    m_pErrorPanel = new QFrame(this);
    m_pErrorPanel->setObjectName("pnlZevoError");
    static_cast<QFrame*>(m_pErrorPanel)->setFrameShape(QFrame::Panel);
    m_pErrorMemo = new QPlainTextEdit(m_pErrorPanel);
    m_pErrorMemo->setObjectName("memZevoError");
    m_pErrorMemo->setReadOnly(true);
    auto* pClose = new QToolButton(m_pErrorPanel);
    pClose->setObjectName("btnCloseZevoError");
    pClose->setText("x");
    auto* pErrorTitle = new QHBoxLayout;
    pErrorTitle->addWidget(new QLabel("Error Results", m_pErrorPanel), 1);
    pErrorTitle->addWidget(pClose);
    auto* pErrorLayout = new QVBoxLayout(m_pErrorPanel);
    pErrorLayout->addLayout(pErrorTitle);
    pErrorLayout->addWidget(m_pErrorMemo);
    m_pErrorPanel->resize(360, 220);
    m_pErrorPanel->hide();
    connect(pClose, &QToolButton::clicked, m_pErrorPanel, &QWidget::hide);

    auto* pFolderButtons = new QHBoxLayout;
    for (QPushButton* pButton : {m_pAddFolder, m_pRemoveFolder, m_pRenameFolder})
        pFolderButtons->addWidget(pButton);
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(m_pTree, 1);
    pLeft->addLayout(pFolderButtons);
    pLeft->addWidget(m_pFolderHint);
    pLeft->addWidget(pDivider);
    auto* pDesignButtons = new QHBoxLayout;
    pDesignButtons->addStretch();
    pDesignButtons->addWidget(m_pDeleteShape);
    pDesignButtons->addWidget(m_pOpenShape);
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(m_pGrid, 1);
    pRight->addLayout(pDesignButtons);
    auto* pMiddle = new QHBoxLayout;
    pMiddle->addLayout(pLeft, 1);
    pMiddle->addLayout(pRight, 3);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pPager);
    pLayout->addLayout(pMiddle, 1);
    pLayout->addWidget(m_pStatus);

    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { FolderSelected(); });
    m_pTree->m_onDesignsDropped = [this](QTreeWidgetItem* pTarget) { DropDesigns(pTarget); };
    m_pTree->m_onFolderDropped = [this](QTreeWidgetItem* pTarget) { DropFolder(pTarget); };
    // FolderSelected switches Delete off; a press in the grid switches it on again, but only while
    // a user folder is current.
    m_pGrid->m_onPress = [this] {
        m_pDeleteShape->setEnabled(m_pTree->IsUserFolder(m_pTree->currentItem()));
    };
    m_pGrid->m_onOpen = [this] { OpenDesign(); };
    m_pGrid->m_canDrag = [this] { return m_pTree->currentItem() != nullptr; };
    connect(m_pAddFolder, &QPushButton::clicked, this, [this] { m_folders.AddFolder(); });
    connect(m_pRenameFolder, &QPushButton::clicked, this, [this] { m_folders.RenameFolder(); });
    connect(m_pRemoveFolder, &QPushButton::clicked, this, [this] { m_folders.RemoveFolder(); });
    connect(m_pDeleteShape, &QPushButton::clicked, this, [this] { DeleteDesigns(); });
    connect(m_pOpenShape, &QPushButton::clicked, this, [this] { OpenDesign(); });
    connect(m_pSearch, &QPushButton::clicked, this, [this] { Search(); });
    connect(m_pSearchText, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(m_pSearchText, &QLineEdit::textChanged, this,
            [this](const QString& strText) { m_pSearch->setEnabled(!strText.isEmpty()); });
    connect(m_pPager, &QTabWidget::currentChanged, this, [this](int nPage) {
        if (nPage == 1)
            m_pSearchText->setFocus();
    });
    // Connected after the items were added: filling an empty combo box moves its index from -1 to
    // 0, which would already call this.
    connect(m_pImageView, &QComboBox::currentIndexChanged, this, [this](int nView) {
        m_pGrid->SetView(nView == 1 ? CDesignGrid::View::list : CDesignGrid::View::table);
        // During the start only the view is noted; the grid is built once, when the window is
        // shown.
        if (!m_bStarting) {
            m_pGrid->ClearSelection();
            RebuildGrid();
        }
    });
    connect(m_pImageSize, &QComboBox::currentIndexChanged, this, [this](int nSize) {
        m_pGrid->SetThumbnailSize(ThumbnailSize(nSize));
        if (!m_bStarting)
            RebuildGrid();
    });
}

void CVistrelWindow::Inform(const char* pszStep) {
    // There may be no splash. With one, this also runs pending events, even after it is hidden,
    // which lets RebuildGrid's waiting panel appear before the long work.
    if (m_setup.m_pSplash)
        m_setup.m_pSplash->SetInformation(pszStep);
}

// False means that the start failed and the user has been told. In that case m_bClosing is set, so
// that showEvent builds no grid and closeEvent saves nothing over the stored settings.
bool CVistrelWindow::Start() {
    m_bStarting = true;
    m_strShortVersion = ShortVersion(m_setup.m_strVersion);
    if (m_setup.m_pSplash)
        m_setup.m_pSplash->SetVersion(QString::fromStdString(m_strShortVersion));
    m_pOpenShape->setEnabled(false);
    m_pDeleteShape->setEnabled(false);
    m_pGrid->hide();
    // Read before there is a tree; the last folder is kept in the local copy until the tree is
    // loaded.
    const CViewerSettings settings = RestoreSettings();
    CheckForUpdates(false);
    if (m_setup.m_installPath.empty()) {
        m_setup.m_prompter.MessageBox(kReinstall, kWarningCaption, PromptButtons::ok,
                                      PromptIcon::exclamation);
        m_bClosing = true;
        return false;
    }
    if (!OpenLibrary()) {
        m_setup.m_prompter.MessageBox(kNoDatabase, kErrorCaption, PromptButtons::ok, PromptIcon::stop);
        m_bClosing = true;
        close();
        return false;
    }
    Inform("loading my library");
    m_folders.LoadTree();
    // Selecting calls FolderSelected, which sets the buttons and the hint but leaves the grid
    // alone while the window is hidden.
    SelectLastFolder(settings.m_strLastFolder);
    // The geometry that closeEvent saved, as base64 text. Without one the size set in the
    // constructor stays.
    if (const std::optional<std::string> placement =
            m_setup.m_settings.ReadValue(ProfileScope::user, kPlacementSection, kPlacementKey))
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*placement)));
    SetShortVersionText();
    m_pGrid->show();
    // Cleared last, so that neither the restored combo boxes nor the restored geometry rebuild the
    // grid.
    m_bStarting = false;
    return true;
}

CViewerSettings CVistrelWindow::RestoreSettings() {
    const CSettingsRead read = ReadViewerSettings(m_setup.m_settings);
    if (read.m_warning)
        m_setup.m_prompter.MessageBox(*read.m_warning, kWarningCaption, PromptButtons::ok,
                                      PromptIcon::exclamation);
    const CViewerSettings& settings = read.m_settings;
    m_pExpandSubFolders->setChecked(settings.m_bExpandSubFolders);
    m_pImageView->setCurrentIndex(settings.m_nImageView == 1 ? 1 : 0);
    // Set directly as well, because a combo box that already stands at the wanted index emits no
    // signal: a stored 0 would otherwise never reach the grid.
    m_pGrid->SetView(settings.m_nImageView == 1 ? CDesignGrid::View::list : CDesignGrid::View::table);
    // A size outside 0 to 2 leaves the box without a choice: a stored 5 gives -1. The signal then
    // passes -1 on, and the call below replaces that with the size for the stored number.
    m_pImageSize->setCurrentIndex(
        settings.m_nImageSize >= 0 && settings.m_nImageSize <= 2 ? settings.m_nImageSize : -1);
    m_pGrid->SetThumbnailSize(ThumbnailSize(settings.m_nImageSize));
    return settings;
}

bool CVistrelWindow::OpenLibrary() {
    // Probed before opening, since the result decides both the access mode and whether commands
    // may change the library.
    const CLibraryAccess access = ProbeLibraryAccess(m_setup.m_databaseFile);
    m_context.m_bReadOnlyLibrary = !access.m_bWritable;
    m_context.m_pDb =
        CShapeDatabase::Open(m_setup.m_databaseFile, access.m_bWritable ? CShapeDatabase::Access::readWrite
                                                                        : CShapeDatabase::Access::readOnly);
    if (!m_context.m_pDb)
        return false;
    // The library is built on the open database, which is declared before it in the context and is
    // therefore destroyed after it.
    m_context.m_pLibrary = std::make_unique<CShapeLibrary>(*m_context.m_pDb);
    return true;
}

void CVistrelWindow::SelectLastFolder(const std::string& strLastFolder) {
    const std::vector<QTreeWidgetItem*> nodes = m_pTree->NodesInOrder();
    // The list must not be empty, so the tree needs its roots by now. Without a stored name the
    // first node is chosen.
    QTreeWidgetItem* pChosen = nodes.front();
    if (!strLastFolder.empty()) {
        // A stored name that is no longer in the tree falls back to the last node. Names are
        // compared without their parents, so of two folders with the same name the first in tree
        // order wins.
        pChosen = nodes.back();
        for (QTreeWidgetItem* pNode : nodes)
            if (pNode->text(0).toStdString() == strLastFolder) {
                pChosen = pNode;
                break;
            }
    }
    m_pTree->setCurrentItem(pChosen);
}

void CVistrelWindow::FolderSelected() {
    QTreeWidgetItem* pNode = m_pTree->currentItem();
    // Without a current item the root is null too, which leaves the folder buttons disabled and
    // the hint empty.
    QTreeWidgetItem* pRoot = CFolderTree::RootOf(pNode);
    m_pDeleteShape->setEnabled(false);
    // While hidden there is nothing to rebuild, as showEvent does it later.
    if (isVisible()) {
        m_pGrid->ClearSelection();
        RebuildGrid();
    }
    m_pGrid->setCurrentCell(0, 0);
    const bool bUnderMyDesigns = pRoot && pRoot == m_pTree->MyDigitalDesigns();
    m_pAddFolder->setEnabled(bUnderMyDesigns);
    // Folders may be added to the root itself, but the root can be neither removed nor renamed.
    m_pRemoveFolder->setEnabled(bUnderMyDesigns && pNode != pRoot);
    m_pRenameFolder->setEnabled(bUnderMyDesigns && pNode != pRoot);
    if (pNode && pNode == m_pTree->SearchResults())
        m_pPager->setCurrentIndex(1);
    m_pFolderHint->setText(bUnderMyDesigns ? kMyDigitalDesignsHint : pRoot ? kSearchResultsHint : "");
    m_statusPanels[2]->clear();
}

void CVistrelWindow::RebuildGrid() {
    CenterPanel(m_pPleaseWait);
    m_pPleaseWait->show();
    Inform("building image list");
    // Held back until the grid is full, so that it does not repaint for each design added.
    m_pGrid->setUpdatesEnabled(false);
    // Fitted to the present width before the designs go in; GridResized later compares against
    // this count.
    m_pGrid->SetTableColumns(m_pGrid->FittingColumnCount());
    m_pGrid->Restart();
    FillGrid();
    Inform("finish image list");
    m_pGrid->setUpdatesEnabled(true);
    m_pPleaseWait->hide();
}

void CVistrelWindow::FillGrid() {
    QTreeWidgetItem* pNode = m_pTree->currentItem();
    // Stays empty when no node is current or the database fails, so the grid ends up empty and
    // Open Design is disabled.
    std::vector<std::string> names;
    if (pNode == m_pTree->SearchResults()) {
        names = SearchTemplates(m_context.m_places.TemplatesFolder(), m_pSearchText->text().toStdString());
    } else if (pNode == m_pTree->MyDigitalDesigns()) {
        // The root shows every listed template, not just the designs filed in its folders.
        names = ListTemplates(m_context.m_places.TemplatesFolder());
    } else if (pNode && m_context.m_pLibrary) {
        try {
            names = m_context.m_pLibrary->FolderDesigns(pNode->text(0).toStdString());
        } catch (const CDatabaseError& error) {
            ShowDatabaseError(m_context.m_prompter, error);
        }
    }
    for (const std::string& strName : names)
        m_pGrid->AddDesign(strName);
    SetImageCount(m_pGrid->DesignCount());
}

void CVistrelWindow::SetImageCount(int nCount) {
    m_statusPanels[1]->setText(QString::fromStdString(ImageCountText(nCount)));
    m_pOpenShape->setEnabled(nCount > 0);
}

void CVistrelWindow::Search() {
    // Return in the text field gets here even while the button is disabled, so empty text has to
    // be caught again.
    if (m_pSearchText->text().isEmpty())
        return;
    m_statusPanels[2]->clear();
    // Selecting the node that is already current emits no signal, so a repeated search has to
    // rebuild the grid itself.
    if (m_pTree->currentItem() != m_pTree->SearchResults())
        m_pTree->setCurrentItem(m_pTree->SearchResults()); // which rebuilds the grid
    else
        RebuildGrid();
}

void CVistrelWindow::DeleteDesigns() {
    // The read-only test comes first, so its warning appears whichever node is selected.
    if (RefusedAsReadOnly(m_context) || !m_pTree->IsUserFolder(m_pTree->currentItem()))
        return;
    const std::vector<std::string> names = m_pGrid->SelectedNames();
    if (names.empty())
        return;
    if (m_context.m_prompter.MessageBox(DeleteShapesQuestion(names.size()), kConfirmationCaption,
                                        PromptButtons::yesNo, PromptIcon::information) != IDYES)
        return;
    try {
        m_context.m_pLibrary->UnfileDesigns(m_pTree->SelectedText(), names);
    } catch (const CDatabaseError& error) {
        ShowDatabaseError(m_context.m_prompter, error);
    }
    // Done after a failed statement too, so that the grid shows what the library now holds.
    RebuildGrid();
    m_pGrid->ClearSelection();
}

void CVistrelWindow::DropDesigns(QTreeWidgetItem* pTarget) {
    // A drop on the empty part of the tree arrives as null, which IsUserFolder refuses.
    if (RefusedAsReadOnly(m_context) || !m_pTree->IsUserFolder(pTarget))
        return;
    // The payload of the drag is not read; the designs are those selected in the grid at the
    // moment of the drop.
    const std::vector<std::string> names = m_pGrid->SelectedNames();
    try {
        m_context.m_pLibrary->FileDesigns(pTarget->text(0).toStdString(), names,
                                          m_context.m_places.TemplatesFolder().string());
        // Other targets leave the grid as it is, since it shows the current folder and not the one
        // dropped on.
        if (pTarget == m_pTree->currentItem())
            RebuildGrid();
        m_statusPanels[2]->setText(QString::number(names.size()) + " images copied");
    } catch (const CDatabaseError& error) {
        ShowDatabaseError(m_context.m_prompter, error);
    }
    m_pGrid->ClearSelection();
}

void CVistrelWindow::DropFolder(QTreeWidgetItem* pTarget) {
    // The folder being moved is the tree's selected one; only the target is passed.
    if (!RefusedAsReadOnly(m_context))
        m_folders.MoveSelectedBefore(pTarget);
}

void CVistrelWindow::OpenDesign() {
    const std::optional<std::filesystem::path> templateFile =
        m_context.m_places.TemplateOf(m_pGrid->CurrentDesignName());
    // Without a template for the current design there is nothing to open, and no message is shown.
    if (!templateFile)
        return;
    const std::filesystem::path program = m_context.m_places.DesignProgram();
    // Any result but 0 is an error number, which is listed with the program and the template in
    // the error panel.
    if (const int nError = StartDetached(program, {templateFile->string()}); nError != 0)
        ShowOpenFailure(OpenFailureLines(program.string(), templateFile->string(), nError));
}

void CVistrelWindow::ShowHelp() {
    const std::filesystem::path page = DataFolderOf(m_setup.m_programFolder) / "Vistrel.html";
    if (!ShowHelpPage(page, std::nullopt))
        m_setup.m_prompter.MessageBox(kHelpPageMissing + page.string(), kWarningCaption, PromptButtons::ok,
                                      PromptIcon::exclamation);
}

void CVistrelWindow::ShowOpenFailure(const std::vector<std::string>& lines) {
    m_pErrorMemo->clear();
    for (const std::string& strLine : lines)
        m_pErrorMemo->appendPlainText(QString::fromStdString(strLine));
    CenterPanel(m_pErrorPanel);
    m_pErrorPanel->show();
    m_pErrorPanel->raise();
}

void CVistrelWindow::CenterPanel(QWidget* pPanel) {
    // Centred, then raised by 40 pixels: the waiting panel of 160 by 40 in a window of 800 by 560
    // goes to (320, 220). A panel already showing does not follow a later resize.
    pPanel->move((width() - pPanel->width()) / 2, (height() - pPanel->height()) / 2 - 40);
}

void CVistrelWindow::CheckForUpdates(bool bOfferForce) {
    Inform("checking for updates");
    bool bForced = false;
    // The start passes false and so asks nothing; Ctrl+U passes true. Only a yes resets the stored
    // date and leads to the message below.
    if (bOfferForce &&
        m_setup.m_prompter.MessageBox(kForceUpdateQuestion, kConfirmationCaption, PromptButtons::yesNo,
                                      PromptIcon::information) == IDYES) {
        ResetLastUpdateDate(m_setup.m_updateSettings);
        bForced = true;
    }
    // The suite has no update server: updates come with the system's packages.
    if (bForced)
        m_setup.m_prompter.MessageBox(kNoConnection, kInformationCaption, PromptButtons::ok,
                                      PromptIcon::information);
}

void CVistrelWindow::BringToFront() {
    // Raising alone would not restore a minimized window.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void CVistrelWindow::SetShortVersionText() {
    m_statusPanels[0]->setText(QString::fromStdString("Version " + m_strShortVersion));
}

void CVistrelWindow::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    // Shown again by the window system, as after being minimized: the grid is still filled.
    if (pEvent->spontaneous())
        return;
    // The rebuild may run pending events through Inform; the flag stops a resize among them from
    // starting a second rebuild inside the first.
    m_bShowing = true;
    if (!m_bClosing)
        RebuildGrid();
    m_bShowing = false;
    // Hidden only after the rebuild, so that its steps can still be read on the splash.
    if (m_setup.m_pSplash)
        m_setup.m_pSplash->hide();
}

void CVistrelWindow::GridResized() {
    // Resizing is frequent and a rebuild slow, so only a changed number of fitting columns in the
    // table view causes one. The list view is left alone.
    if (!m_bStarting && !m_bShowing && isVisible() && m_pGrid->GetView() == CDesignGrid::View::table &&
        m_pGrid->FittingColumnCount() != m_pGrid->TableColumns())
        RebuildGrid();
}

void CVistrelWindow::closeEvent(QCloseEvent* pEvent) {
    if (!m_bClosing) {
        // The values go by position: image size, image view, folder, expansion. The folder is
        // saved by its text alone, which SelectLastFolder looks for at the next start.
        WriteViewerSettings(m_setup.m_settings, {m_pImageSize->currentIndex(), m_pImageView->currentIndex(),
                                                 m_pTree->SelectedText(), m_pExpandSubFolders->isChecked()});
        m_setup.m_settings.WriteString(kPlacementSection, kPlacementKey,
                                       saveGeometry().toBase64().toStdString());
    }
    QWidget::closeEvent(pEvent);
}

bool CVistrelWindow::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Only observed: the event still goes on to the grid, as false is returned for it below.
    if (pWatched == m_pGrid && pEvent->type() == QEvent::Resize)
        GridResized();
    if (pEvent->type() != QEvent::KeyPress && pEvent->type() != QEvent::KeyRelease)
        return false;
    const auto* pWidget = qobject_cast<QWidget*>(pWatched);
    // Dialogs are windows of their own, so keys pressed in them are left to them.
    if (!pWidget || pWidget->window() != this)
        return false;
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    const bool bCtrl = pKey->modifiers().testFlag(Qt::ControlModifier);
    if (pEvent->type() == QEvent::KeyRelease) {
        // The release of Ctrl itself can still report Ctrl among the modifiers, hence the test of
        // the key. Letting go of V while Ctrl stays down keeps the full version on display.
        if (!bCtrl || pKey->key() == Qt::Key_Control)
            SetShortVersionText();
        return false;
    }
    if (pKey->key() == Qt::Key_F1 && pKey->modifiers() == Qt::NoModifier) {
        ShowHelp();
        return true;
    }
    // Repeats are left out, so holding Ctrl+U does not ask its question over and over.
    if (!bCtrl || pKey->isAutoRepeat())
        return false;
    switch (pKey->key()) {
    case Qt::Key_U:
        CheckForUpdates(true);
        return true;
    case Qt::Key_V:
        m_statusPanels[0]->setText(QString::fromStdString("Version " + m_setup.m_strVersion));
        return true;
    case Qt::Key_A:
        m_pGrid->SelectAll();
        return true;
    default:
        return false;
    }
}
