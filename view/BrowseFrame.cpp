/*
 * Builds the browser window's three panes in two nested splitters and carries its placement and
 * pane sizes over through the profile. The constructor reads the placement, OnCreateClient makes
 * the panes and ties them to the view's document, and the first showing applies the placement.
 * From then on move and resize events keep m_rcNormal current, and the destructor writes it back
 * with the pane sizes. The m_bPlaced flag separates the two phases: before the first showing no
 * geometry is recorded and no placement saved.
 */
#include "view/BrowseFrame.h"

#include "view/BrowseDoc.h"
#include "view/BrowseFileView.h"
#include "view/BrowsePreView.h"
#include "view/BrowseTreeView.h"

#include <QSplitter>
#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kFrameSection = "Browse\\Frame";
constexpr int kUnset = -9999;
constexpr int kMinPaneSize = 10;

struct CPaneSize {
    std::string_view m_section;
    int m_nWidth;
    int m_nHeight;
};

constexpr CPaneSize kTreeSize{"Browse\\Tree", 240, 500};
constexpr CPaneSize kPreviewSize{"Browse\\PreView", 240, 350};
constexpr CPaneSize kGridSize{"Browse\\View", 100, 850};

// The pane's size from its section, or its default.
QSize PaneSize(const CProfileStore& profile, const CPaneSize& pane, bool bStored) {
    const int nWidth =
        bStored ? profile.GetInt(ProfileScope::user, pane.m_section, "Width", pane.m_nWidth) : pane.m_nWidth;
    const int nHeight = bStored ? profile.GetInt(ProfileScope::user, pane.m_section, "Height", pane.m_nHeight)
                                : pane.m_nHeight;
    // The floor matters because QSplitter hides a pane given size 0, as a stored width of 0 would
    // ask for.
    return {std::max(kMinPaneSize, nWidth), std::max(kMinPaneSize, nHeight)};
}

void WritePaneSize(CProfileStore& profile, const CPaneSize& pane, const QWidget& widget) {
    profile.WriteInt(pane.m_section, "Width", widget.width());
    profile.WriteInt(pane.m_section, "Height", widget.height());
}

} // namespace

CBrowseFrame::CBrowseFrame(CProfileStore& profile, CBrowseHost* pHost, const QSize& sizeArea)
    : m_profile(profile), m_pHost(pHost) {
    const std::optional<QRect> placement = LoadPlacement(profile, sizeArea);
    m_bPlacementRestored = placement ? 1 : 0;
    // Without a valid placement the frame fills the whole document area.
    m_rcPlacement = placement.value_or(QRect(QPoint(0, 0), sizeArea));
}

// The panes are child widgets, which the base destructor deletes only after this body, so their
// sizes can still be read here.
CBrowseFrame::~CBrowseFrame() {
    SavePlacement();
    SavePaneSizes();
}

std::optional<QRect> CBrowseFrame::LoadPlacement(const CProfileStore& profile, const QSize& sizeArea) {
    std::array<int, 4> sides{};
    const std::array<std::string_view, 4> keys{"Left", "Top", "Right", "Bottom"};
    for (size_t i = 0; i < keys.size(); ++i) {
        sides[i] = profile.GetInt(ProfileScope::user, kFrameSection, keys[i], kUnset);
        if (sides[i] == kUnset)
            return std::nullopt;
    }
    const auto [nLeft, nTop, nRight, nBottom] = sides;
    // The bottom plays no part.
    if (nLeft < 0 || nTop < 0 || nRight > sizeArea.width())
        return std::nullopt;
    // The stored right and bottom lie one past the frame, while QRect's corners are inside it: 10,
    // 20, 810, 620 becomes 800 by 600 pixels at (10, 20).
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}

void CBrowseFrame::SavePlacement() {
    // A frame never shown has no normal rectangle yet, and writing it would overwrite the stored
    // placement.
    if (!m_bPlaced)
        return;
    // m_rcNormal, not the current geometry, so that a frame closed while maximised stores its
    // normal size.
    m_profile.WriteInt(kFrameSection, "Left", m_rcNormal.left());
    m_profile.WriteInt(kFrameSection, "Top", m_rcNormal.top());
    // Left plus width, since QRect::right() would be one less and LoadPlacement would shrink the
    // frame by a pixel each time.
    m_profile.WriteInt(kFrameSection, "Right", m_rcNormal.left() + m_rcNormal.width());
    m_profile.WriteInt(kFrameSection, "Bottom", m_rcNormal.top() + m_rcNormal.height());
}

void CBrowseFrame::SavePaneSizes() {
    if (!m_wndPaneSplitter)
        return;
    WritePaneSize(m_profile, kTreeSize, *m_pTree);
    WritePaneSize(m_profile, kPreviewSize, *m_pPreview);
    WritePaneSize(m_profile, kGridSize, *m_pGrid);
}

void CBrowseFrame::OnCreateClient(CView& view) {
    m_pGrid = dynamic_cast<CBrowseFileView*>(&view);
    m_wndSplitter = new QSplitter(Qt::Horizontal);
    // Being made with m_wndSplitter as parent puts the pane column at index 0; the grid added
    // later gets index 1, as the stretch factors and sizes below assume.
    m_wndPaneSplitter = new QSplitter(Qt::Vertical, m_wndSplitter);
    m_pTree = new CBrowseTreeView(m_wndPaneSplitter);
    m_pPreview = new CBrowsePreView(m_wndPaneSplitter);
    m_wndSplitter->addWidget(view.GetWidget());
    if (m_pGrid)
        m_pGrid->SetHost(m_pHost);
    m_pTree->SetHost(m_pHost);
    if (CDocument* pDocument = view.GetDocument()) {
        m_pTree->AttachToDocument(*pDocument);
        m_pPreview->AttachToDocument(*pDocument);
    }
    // The grid takes what the tree's column leaves, the preview what the tree leaves.
    const bool bStored = m_bPlacementRestored != 0;
    const QSize tree = PaneSize(m_profile, kTreeSize, bStored);
    const QSize preview = PaneSize(m_profile, kPreviewSize, bStored);
    const QSize grid = PaneSize(m_profile, kGridSize, bStored);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndPaneSplitter->setStretchFactor(0, 0);
    m_wndPaneSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({tree.width(), grid.width()});
    m_wndPaneSplitter->setSizes({tree.height(), preview.height()});
    setWidget(m_wndSplitter);
}

void CBrowseFrame::InitialUpdateFrame(CDocument& document, bool bMakeVisible) {
    CMdiChild::InitialUpdateFrame(document, bMakeVisible);
    ActivatePane(0, 1);
}

void CBrowseFrame::SelectFolder(const std::filesystem::path& path) {
    m_pTree->SelectFolder(path);
}

void CBrowseFrame::SelectFolderByText(const std::string& strTreePath) {
    m_pTree->SelectFolderByText(strTreePath);
}

void CBrowseFrame::ActivatePane(int nRow, int nColumn) {
    QWidget* pPane = nRow == 0 && nColumn == 1   ? static_cast<QWidget*>(m_pGrid)
                     : nRow == 0 && nColumn == 0 ? static_cast<QWidget*>(m_pTree)
                     : nRow == 1 && nColumn == 0 ? static_cast<QWidget*>(m_pPreview)
                                                 : nullptr;
    if (pPane)
        pPane->setFocus();
}

bool CBrowseFrame::CanClose() {
    // With no active view, or a document of another kind, nothing holds the window open.
    const CView* pView = GetActiveView();
    const auto* pDoc = pView ? dynamic_cast<const CBrowseDoc*>(pView->GetDocument()) : nullptr;
    return !pDoc || !pDoc->IsBusy();
}

void CBrowseFrame::showEvent(QShowEvent* pEvent) {
    if (!m_bPlaced) {
        // Set before setGeometry, so that the move and resize events it causes are already
        // recorded.
        m_bPlaced = true;
        setGeometry(m_rcPlacement);
        KeepNormalRect();
    }
    CMdiChild::showEvent(pEvent);
}

void CBrowseFrame::moveEvent(QMoveEvent* pEvent) {
    CMdiChild::moveEvent(pEvent);
    KeepNormalRect();
}

void CBrowseFrame::resizeEvent(QResizeEvent* pEvent) {
    CMdiChild::resizeEvent(pEvent);
    KeepNormalRect();
}

void CBrowseFrame::KeepNormalRect() {
    if (m_bPlaced && !isMaximized() && !isMinimized())
        m_rcNormal = geometry();
}
