#pragma once
// The browse document: the folder last opened, its thumbnail items in listing order, which of them
// are selected and which has the focus (the one the preview shows), whether a scan runs, and the
// grid geometry that the panes and the items share. Opening a folder scans it in the background:
// the open returns at once, the document's own worker threads read each listed file once to draw
// its thumbnail, and the items join the list in listing order as they are done. The document is
// never modified, so closing it never asks to save.

#include "platform/DeviceRect.h"
#include "platform/qt/Document.h"
#include "view/BrowseItem.h"

#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CBrowseScan;
class CBrowseScanProgress;
class CDeviceContext;
class CDxfBrowseItem;
class CThumbnailCache;
class CThumbnailRenderer;

class CBrowseDoc : public CDocument {
public:
    CBrowseDoc();
    // A running scan is stopped and its workers waited for.
    ~CBrowseDoc() override;

    bool OnNewDocument() override;
    // Scans the folder; always true. An empty path only clears the contents, as a path that is no
    // folder leaves them empty.
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool SaveModified() override { return true; }

    // Stops a running scan and deletes every item.
    virtual void DeleteContents();
    // Scans the folder again; true, also without a folder.
    bool Refresh();
    void SelectItem(int nIndex, bool bState);
    void DeselectAll();
    // Frees the full content of the focus item when it moves on; nIndex may be -1.
    void SetFocusItem(int nIndex);
    // Null for an index that names no item.
    CBrowseItem* GetItem(int nIndex) const;
    // The item kept alive for a caller that runs the event loop while it uses it.
    std::shared_ptr<CBrowseItem> ShareItem(int nIndex) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Draws the items in the rows that meet the clip rectangle (scrolled pixels); returns the index
    // after the last item drawn.
    int DrawItems(CDeviceContext& dc, const CDeviceRect& rcClip, int nColumns);
    // The rectangle the item's cell is drawn in, in a grid of the columns; the margins lie left of it
    // and above it.
    CDeviceRect GetCellRect(int nIndex, int nColumns) const;
    bool IsBusy() const { return m_bBusy != 0; }

    // Escape in a pane while the document is busy: a running scan stops, leaving the items done
    // before the first file that was not; otherwise a preview read is cancelled by the user's abort.
    void OnEscape();
    bool IsScanning() const { return m_pScan != nullptr; }
    // Stops a running scan and waits for every worker, so that nothing reads settings that are
    // about to change.
    void StopScan();
    // Counts each new scan, so that a pane can tell a new list from the one it showed.
    uint64_t GetScanNumber() const { return m_nScanNumber; }

    // What renders the thumbnails and where they are kept (none: no cache); for the next scan.
    void SetRenderer(std::unique_ptr<CThumbnailRenderer> pRenderer);
    void SetCache(std::unique_ptr<CThumbnailCache> pCache);
    QThreadPool& GetThreadPool() { return m_pool; }

    std::string m_strFolder;
    int32_t m_bSingleSelect = 0;
    int32_t m_nFocus = 0;
    int32_t m_nSelected = 0;
    int32_t m_bBusy = 0;
    std::vector<std::shared_ptr<CBrowseItem>> m_items;
    int32_t m_nThumbSize = 100;
    int32_t m_nCellWidth = 0;
    int32_t m_nCellHeight = 0;
    int32_t m_nMarginX = 10;
    int32_t m_nMarginY = 10;

protected:
    // The item for a listed file's name, of the kind its extension asks for; null for other files.
    virtual std::unique_ptr<CDxfBrowseItem> MakeItem(const std::string& strName) const;
    // The labels leave the extension out.
    virtual bool StripsExtensions() const { return false; }

private:
    class CResultsReceiver;

    void RecalcCellSize();
    // Until no worker runs, also those of scans left before.
    void WaitForWorkers();
    // On the interface thread whenever workers have handed results back.
    void TakeScanResults();
    void EndScan();

    QThreadPool m_pool;
    std::unique_ptr<CThumbnailRenderer> m_pRenderer;
    std::unique_ptr<CThumbnailCache> m_pCache;
    std::unique_ptr<CResultsReceiver> m_pReceiver;
    std::shared_ptr<CBrowseScan> m_pScan;
    std::unique_ptr<CBrowseScanProgress> m_pProgress;
    uint64_t m_nScanNumber = 0;
};
