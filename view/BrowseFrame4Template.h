#pragma once
// The template picker: a window of its own over one folder of templates (or shapes), their
// thumbnails in a grid above Open and Cancel. It is no child of the main window, so that disabling
// that window leaves the picker usable. Open or a double click leaves the item's path in the
// opener's result string and closes the picker; Cancel and the close box leave the string empty.
// It does not close while its folder is scanned, destroys itself once closed, and keeps its
// placement in "Browse\FrameTemplate".

#include "platform/ProfileStore.h"
#include "platform/qt/CommandFrame.h"
#include "view/BrowseDoc4Template.h"

#include <QPointer>
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CBrowseBar;
class CBrowseFileView4Template;
class CBrowseTreeView4Template;

class CBrowseFrame4Template : public CCommandFrame {
public:
    static constexpr int kMinTrackSize = 260;

    // nTitleId: the title's string (117 "Templates", 118 "Shapes"), also the window's object name;
    // extensionIds: the extensions the grid lists. The default placement lies at the top left of
    // the main window's document area.
    CBrowseFrame4Template(CProfileStore& profile, QWidget* pMainWindow, uint32_t nTitleId,
                          std::vector<uint32_t> extensionIds);
    // Writes the placement.
    ~CBrowseFrame4Template() override;

    // The hidden tree's walk to the folder, or to its deepest existing parent, which loads it.
    void SelectFolder(const std::filesystem::path& path);
    // Only the grid (0, 1) can take the focus.
    void ActivatePane(int nRow, int nColumn);
    // Into the opener's string, when it gave one.
    void SetResult(const std::string& strPath);
    // Not scanning, and an item selected.
    bool IsOpenEnabled() const;
    void UpdateButtons();
    // Closes the picker once the current event is done.
    void PostClose();

    // The stored rectangle of the window's inside, or the default one when a side is not set.
    QRect LoadPlacement() const;
    void SavePlacement();

    CBrowseDoc4Template& GetBrowseDoc() { return m_doc; }
    CBrowseFileView4Template* GetFileView() const { return m_pGrid; }
    CBrowseTreeView4Template* GetTreeView() const { return m_pTree; }

    CBrowseBar* m_pBar = nullptr;
    std::string* m_pResult = nullptr;

protected:
    std::vector<CCmdTarget*> CommandRoute() override;
    // Refused while the folder is scanned.
    void closeEvent(QCloseEvent* pEvent) override;
    // The buttons are brought up to date whenever the window becomes active.
    void changeEvent(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnOpen();

    CProfileStore& m_profile;
    QPointer<QWidget> m_pMainWindow;
    CBrowseDoc4Template m_doc;
    CBrowseFileView4Template* m_pGrid = nullptr;
    CBrowseTreeView4Template* m_pTree = nullptr;
    bool m_bPlaced = false;
};
