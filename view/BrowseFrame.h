#pragma once
// The thumbnail browser's window inside the main window: the folder tree above the preview on the
// left, the thumbnail grid on the right, in panes whose bars the user can drag. It remembers its
// placement ("Browse\Frame") and pane sizes in the profile when it is destroyed, and takes them back
// when it is made, as long as the placement still lies in the main window's document area. It is
// made hidden, for its opener to walk the tree first; it does not close while its document is busy.

#include "platform/ProfileStore.h"
#include "platform/qt/MdiChild.h"

#include <QRect>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class CBrowseFileView;
class CBrowseHost;
class CBrowsePreView;
class CBrowseTreeView;
class QSplitter;

class CBrowseFrame : public CMdiChild {
public:
    // sizeArea: the main window's document area, which a stored placement must lie in.
    CBrowseFrame(CProfileStore& profile, CBrowseHost* pHost, const QSize& sizeArea);
    // Writes the placement and the pane sizes.
    ~CBrowseFrame() override;

    // The template's view is the grid; the tree and the preview join its document.
    void OnCreateClient(CView& view) override;
    // Then the grid is the active pane.
    void InitialUpdateFrame(CDocument& document, bool bMakeVisible) override;

    // The tree's walks.
    void SelectFolder(const std::filesystem::path& path);
    void SelectFolderByText(const std::string& strTreePath);
    // The grid (0, 1), the tree (0, 0) or the preview (1, 0) takes the focus; any other pair
    // does nothing.
    void ActivatePane(int nRow, int nColumn);

    CBrowseTreeView* GetTreeView() const { return m_pTree; }
    CBrowsePreView* GetPreView() const { return m_pPreview; }
    CBrowseFileView* GetFileView() const { return m_pGrid; }

    // "Browse\Frame" as the profile holds it: the rectangle when all four sides are set (-9999:
    // not set) and it lies in the area, else nothing.
    static std::optional<QRect> LoadPlacement(const CProfileStore& profile, const QSize& sizeArea);
    // The frame's normal rectangle into "Browse\Frame".
    void SavePlacement();

    // A valid placement was found when the frame was made; only then do the panes take their
    // stored sizes.
    int32_t m_bPlacementRestored = 0;
    QSplitter* m_wndSplitter = nullptr;     // [panes, grid]
    QSplitter* m_wndPaneSplitter = nullptr; // [tree, preview]

protected:
    bool CanClose() override;
    // The placement at the first showing.
    void showEvent(QShowEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // What a normal (neither maximised nor minimised) frame covers now.
    void KeepNormalRect();
    void SavePaneSizes();

    CProfileStore& m_profile;
    CBrowseHost* m_pHost;
    QRect m_rcPlacement;
    QRect m_rcNormal;
    bool m_bPlaced = false;
    CBrowseTreeView* m_pTree = nullptr;
    CBrowsePreView* m_pPreview = nullptr;
    CBrowseFileView* m_pGrid = nullptr;
};
