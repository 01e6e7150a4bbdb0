/*
 * Runs the template picker's window from construction to deletion. The constructor sets a grid, a
 * hidden tree and a button bar over one shared document and binds Open and Cancel to handlers
 * here. SelectFolder goes to the tree, while the document's busy state and selection count decide
 * whether Open is enabled. OnOpen copies the chosen path out and posts a close, which closeEvent
 * refuses while the document is busy. The first show applies the placement, and the destructor
 * stores it again.
 */
#include "view/BrowseFrame4Template.h"

#include "common/StringTable.h"
#include "dialogs/BrowseBar.h"
#include "view/BrowseFileView4Template.h"
#include "view/BrowseTreeView4Template.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kPlacementSection = "Browse\\FrameTemplate";
constexpr int kUnset = -9999;
constexpr int kColumns = 3;
constexpr int kRows = 2;

// The height of the main window's tool bars docked at its bottom.
int BottomBarsHeight(const QWidget* pMainWindow) {
    const auto* pMain = qobject_cast<const QMainWindow*>(pMainWindow);
    if (!pMain)
        return 0;
    // The tallest bar counts, not the sum: visible bottom bars of 30 and 24 pixels give 30.
    int nHeight = 0;
    for (const QToolBar* pBar : pMain->findChildren<QToolBar*>())
        if (pBar->isVisible() && pMain->toolBarArea(pBar) == Qt::BottomToolBarArea)
            nHeight = std::max(nHeight, pBar->height());
    return nHeight;
}

// Where the main window's document area starts on the screen.
QPoint DocumentAreaCorner(const QWidget* pMainWindow) {
    if (!pMainWindow)
        return {};
    const auto* pMain = qobject_cast<const QMainWindow*>(pMainWindow);
    const QWidget* pArea = pMain && pMain->centralWidget() ? pMain->centralWidget() : pMainWindow;
    return pArea->mapToGlobal(QPoint(0, 0));
}

} // namespace

CBrowseFrame4Template::CBrowseFrame4Template(CProfileStore& profile, QWidget* pMainWindow, uint32_t nTitleId,
                                             std::vector<uint32_t> extensionIds)
    : m_profile(profile), m_pMainWindow(pMainWindow) {
    setObjectName(QString::number(nTitleId));
    setWindowTitle(QString::fromStdString(LoadString(nTitleId)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // An accepted close deletes the picker, so it must live on the heap, and pointers to it or to
    // its document end with that close.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kMinTrackSize, kMinTrackSize);
    m_doc.m_extensionIds = std::move(extensionIds);

    auto* pClient = new QWidget(this);
    auto* pLayout = new QVBoxLayout(pClient);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pGrid = new CBrowseFileView4Template(pClient);
    m_pTree = new CBrowseTreeView4Template(pClient);
    m_pTree->hide();
    m_pBar = new CBrowseBar(pClient, [this](uint32_t nID) { DispatchCommand(nID); });
    pLayout->addWidget(m_pGrid, 1);
    pLayout->addWidget(m_pBar, 0, Qt::AlignLeft);
    setCentralWidget(pClient);

    // Both views are attached before either gets its initial update, so neither starts without the
    // document.
    m_pGrid->AttachToDocument(m_doc);
    m_pTree->AttachToDocument(m_doc);
    m_pGrid->OnInitialUpdate();
    m_pTree->OnInitialUpdate();

    OnCommand(CBrowseBar::ID_BROWSE_OPEN, [this] { OnOpen(); });
    OnUpdateCommand(CBrowseBar::ID_BROWSE_OPEN, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(IsOpenEnabled());
        m_pBar->EnableOpen(IsOpenEnabled());
    });
    OnCommand(CBrowseBar::ID_BROWSE_CANCEL, [this] { PostClose(); });
    OnUpdateCommand(CBrowseBar::ID_BROWSE_CANCEL, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(true);
        m_pBar->EnableCancel(true);
    });
    // The idle updates reach the buttons through these.
    CommandAction(CBrowseBar::ID_BROWSE_OPEN);
    CommandAction(CBrowseBar::ID_BROWSE_CANCEL);

    // Kept above the main window by the window manager.
    create();
    // create() has made the picker's native window, without which windowHandle() would be null
    // here. The main window may have no native window yet, hence the test.
    if (m_pMainWindow && m_pMainWindow->window()->windowHandle())
        windowHandle()->setTransientParent(m_pMainWindow->window()->windowHandle());
    UpdateButtons();
}

CBrowseFrame4Template::~CBrowseFrame4Template() {
    SavePlacement();
}

std::vector<CCmdTarget*> CBrowseFrame4Template::CommandRoute() {
    return {m_pGrid, &m_doc, this};
}

void CBrowseFrame4Template::SelectFolder(const std::filesystem::path& path) {
    m_pTree->SelectFolder(path);
}

void CBrowseFrame4Template::ActivatePane(int nRow, int nColumn) {
    if (nRow == 0 && nColumn == 1)
        m_pGrid->setFocus();
}

// The string is not owned: it must stay alive for as long as the picker can still write to it.
void CBrowseFrame4Template::SetResult(const std::string& strPath) {
    if (m_pResult)
        *m_pResult = strPath;
}

bool CBrowseFrame4Template::IsOpenEnabled() const {
    return !m_doc.IsBusy() && m_doc.m_nSelected > 0;
}

void CBrowseFrame4Template::UpdateButtons() {
    if (!m_pBar)
        return;
    m_pBar->EnableOpen(IsOpenEnabled());
    m_pBar->EnableCancel(true);
}

// Queued, so that the handler asking for the close returns before the window goes. A close that
// arrives while the document is busy is refused by closeEvent and not tried again.
void CBrowseFrame4Template::PostClose() {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CBrowseFrame4Template::OnOpen() {
    if (!IsOpenEnabled())
        return;
    // Only the first selected item in list order is returned, however many are selected.
    for (int i = 0; i < m_doc.GetItemCount(); ++i)
        if (m_doc.GetItem(i)->m_bSelected) {
            SetResult(m_doc.GetItem(i)->m_strPath);
            break;
        }
    PostClose();
}

QRect CBrowseFrame4Template::LoadPlacement() const {
    std::array<int, 4> sides{};
    const std::array<std::string_view, 4> keys{"Left", "Top", "Right", "Bottom"};
    size_t nRead = 0;
    for (; nRead < keys.size(); ++nRead) {
        sides[nRead] = m_profile.GetInt(ProfileScope::user, kPlacementSection, keys[nRead], kUnset);
        if (sides[nRead] == kUnset)
            break;
    }
    // Right and Bottom are stored one past the edge, while QRect's second corner is inclusive:
    // Left 100 and Right 500 cover the pixels 100 to 499, a width of 400.
    if (nRead == keys.size())
        return QRect(QPoint(sides[0], sides[1]), QPoint(sides[2] - 1, sides[3] - 1));
    // Three columns of cells beside the scroll bar, two rows above the buttons.
    const int nWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + kColumns * m_doc.m_nCellWidth + 26;
    // With cells 120 high, a bar of 40 and bottom tool bars of 30, the height is 2 * 120 + 16 + 40
    // + 30 = 326.
    const int nHeight = kRows * m_doc.m_nCellHeight + 16 + m_pBar->height() + BottomBarsHeight(m_pMainWindow);
    return QRect(DocumentAreaCorner(m_pMainWindow), QSize(nWidth, nHeight));
}

void CBrowseFrame4Template::SavePlacement() {
    // A picker that was never shown has no placement of its own and must not overwrite the stored
    // one.
    if (!m_bPlaced)
        return;
    // For a maximised window the normal geometry is the one it would return to, so the maximised
    // size is not stored.
    const QRect rcNormal = normalGeometry().isValid() ? normalGeometry() : geometry();
    m_profile.WriteInt(kPlacementSection, "Left", rcNormal.left());
    m_profile.WriteInt(kPlacementSection, "Top", rcNormal.top());
    m_profile.WriteInt(kPlacementSection, "Right", rcNormal.left() + rcNormal.width());
    m_profile.WriteInt(kPlacementSection, "Bottom", rcNormal.top() + rcNormal.height());
}

void CBrowseFrame4Template::showEvent(QShowEvent* pEvent) {
    // Only the first show places the window, so a later one keeps it where the user left it. The
    // flag also lets SavePlacement write from here on.
    if (!m_bPlaced) {
        m_bPlaced = true;
        setGeometry(LoadPlacement());
        ActivatePane(0, 1);
    }
    CCommandFrame::showEvent(pEvent);
}

void CBrowseFrame4Template::closeEvent(QCloseEvent* pEvent) {
    if (m_doc.IsBusy()) {
        pEvent->ignore();
        return;
    }
    CCommandFrame::closeEvent(pEvent);
}

void CBrowseFrame4Template::changeEvent(QEvent* pEvent) {
    CCommandFrame::changeEvent(pEvent);
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateButtons();
}
