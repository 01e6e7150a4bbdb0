/*
 * Fills a list of thumbnails from one folder while the interface stays usable. Opening a folder
 * makes an item per known file and hands them to a scan on the thread pool. The workers post an
 * event to the receiver, and TakeScanResults moves what is ready into m_items on the interface
 * thread, where selection, focus and drawing use it. Stopping a scan does not wait for its
 * workers, which still use the renderer, cache and receiver; these may be replaced or destroyed
 * only after WaitForWorkers.
 */
#include "view/BrowseDoc.h"

#include "common/SettingsContext.h"
#include "common/UserAbort.h"
#include "document/DocStringIds.h"
#include "document/FileExtension.h"
#include "view/BrowseScan.h"
#include "view/BrowseScanProgress.h"
#include "view/DocBrowseItem.h"
#include "view/FolderListing.h"
#include "view/ThreadHandOver.h"
#include "view/ThumbnailCache.h"
#include "view/ThumbnailRenderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>

// Takes the workers' news to the interface thread.
class CBrowseDoc::CResultsReceiver : public QObject {
public:
    explicit CResultsReceiver(CBrowseDoc& doc) : m_doc(doc) {}

    // On a worker.
    void Wake() {
        // postEvent may be called from any thread and takes ownership of the event. The hand-over
        // is marked before posting, because the interface thread may handle and delete the event
        // at once.
        auto* pEvent = new QEvent(EventType());
        MarkHandOver(pEvent);
        QCoreApplication::postEvent(this, pEvent);
    }

    bool event(QEvent* pEvent) override {
        TakeHandOver(pEvent);
        if (pEvent->type() != EventType())
            return QObject::event(pEvent);
        m_doc.TakeScanResults();
        return true;
    }

private:
    static QEvent::Type EventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    CBrowseDoc& m_doc;
};

CBrowseDoc::CBrowseDoc()
    : m_pRenderer(std::make_unique<CItemRenderer>()), m_pCache(std::make_unique<CThumbnailCache>()),
      m_pReceiver(std::make_unique<CResultsReceiver>(*this)) {
    // One to four threads, which the timeout of -1 keeps alive between scans.
    m_pool.setMaxThreadCount(std::min(QThread::idealThreadCount(), 4));
    m_pool.setExpiryTimeout(-1);
    RecalcCellSize();
}

// The workers hold pointers into this object, so they must have ended before its members go.
// Stopping first keeps the wait short.
CBrowseDoc::~CBrowseDoc() {
    if (m_pScan)
        m_pScan->Stop();
    WaitForWorkers();
}

void CBrowseDoc::WaitForWorkers() {
    m_pool.waitForDone();
    TakeHandOver(&m_pool);
}

bool CBrowseDoc::OnNewDocument() {
    DeleteContents();
    return true;
}

// Has to run again after a change of the thumbnail size or the margins, since layout and drawing
// use the stored cell size.
void CBrowseDoc::RecalcCellSize() {
    constexpr int nInset = CBrowseItem::kInset;
    m_nCellWidth = m_nThumbSize + m_nMarginX + 2 * nInset + 8;
    m_nCellHeight = m_nThumbSize + m_nMarginY + 2 * nInset + 8 + CBrowseItem::kLabelPointSize * 72 / 254;
}

std::unique_ptr<CDxfBrowseItem> CBrowseDoc::MakeItem(const std::string& strName) const {
    if (HasExtension(strName, kIdsZvdExtension))
        return std::make_unique<CDocBrowseItem>();
    if (HasExtension(strName, kIdsDxfExtension))
        return std::make_unique<CDxfBrowseItem>();
    return nullptr;
}

// A path that is empty or no folder still succeeds and leaves an empty list. While a scan runs
// m_bBusy stays 1 until EndScan; the early returns clear it themselves.
bool CBrowseDoc::OnOpenDocument(const std::filesystem::path& path) {
    DeleteContents();
    if (path.empty())
        return true;
    m_bBusy = 1;
    RecalcCellSize();
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        m_bBusy = 0;
        return true;
    }
    // Set before the files are looked at, so that Refresh also works on a folder that had nothing
    // to show.
    m_strFolder = path.string();
    std::vector<CBrowseScan::CFile> files;
    for (const std::string& strName : ListRegularFiles(path))
        if (std::unique_ptr<CDxfBrowseItem> pItem = MakeItem(strName))
            files.push_back({(path / strName).string(), std::move(pItem)});
    if (files.empty()) {
        m_bBusy = 0;
        return true;
    }
    // Made and dropped together with m_pScan: TakeScanResults checks the scan alone and then uses
    // the progress.
    m_pProgress = std::make_unique<CBrowseScanProgress>(m_strFolder, static_cast<int>(files.size()));
    m_pScan = std::make_shared<CBrowseScan>(std::move(files), *m_pRenderer, m_pCache.get(), m_nThumbSize,
                                            GetSettingsContext().m_nPlotterModel,
                                            [pReceiver = m_pReceiver.get()] { pReceiver->Wake(); });
    m_pScan->Start(m_pool);
    return true;
}

void CBrowseDoc::DeleteContents() {
    if (m_pScan) {
        // Its workers end on their own; what they hand back afterwards is not looked at.
        m_pScan->Stop();
        EndScan();
    }
    m_items.clear();
    m_strFolder.clear();
    m_nFocus = 0;
    m_nSelected = 0;
    ++m_nScanNumber;
}

bool CBrowseDoc::Refresh() {
    if (m_strFolder.empty())
        return true;
    const std::string strFolder = m_strFolder;
    return OnOpenDocument(strFolder);
}

void CBrowseDoc::TakeScanResults() {
    // A wake posted by a scan that has since been dropped arrives here with nothing to take.
    if (!m_pScan)
        return;
    CBrowseScan::CProgress progress = m_pScan->TakeProgress();
    // Worked out before the items move over, as m_items is no longer empty afterwards. Later
    // batches thus leave the user's selection and focus alone.
    const bool bFirstItems = m_items.empty() && !progress.m_items.empty();
    for (std::unique_ptr<CDxfBrowseItem>& pItem : progress.m_items)
        m_items.push_back(std::move(pItem));
    m_pProgress->SetFilesDone(static_cast<int>(progress.m_nFilesPassed));
    if (bFirstItems) {
        DeselectAll();
        SelectItem(0, true);
        SetFocusItem(0);
    }
    if (progress.m_bFinished)
        EndScan();
    // The loop emptied the pointers but not the vector, so its size still tells whether items
    // came.
    if (!progress.m_items.empty() || progress.m_bFinished)
        UpdateAllViews(nullptr);
}

void CBrowseDoc::EndScan() {
    m_pScan.reset();
    m_pProgress.reset();
    m_bBusy = 0;
}

// Only asks the scan to stop; the document stays busy until the finished result arrives.
void CBrowseDoc::OnEscape() {
    if (m_pScan)
        m_pScan->Stop();
    else if (m_bBusy)
        g_bUserAbort = 1;
}

void CBrowseDoc::StopScan() {
    if (m_pScan)
        m_pScan->Stop();
    // Scans of folders left before are stopped already, but may still be ending.
    WaitForWorkers();
    // Takes the last items directly instead of waiting for the posted event, which then finds no
    // scan.
    TakeScanResults();
}

void CBrowseDoc::SetRenderer(std::unique_ptr<CThumbnailRenderer> pRenderer) {
    StopScan();
    m_pRenderer = std::move(pRenderer);
}

void CBrowseDoc::SetCache(std::unique_ptr<CThumbnailCache> pCache) {
    StopScan();
    m_pCache = std::move(pCache);
}

void CBrowseDoc::SelectItem(int nIndex, bool bState) {
    CBrowseItem* pItem = GetItem(nIndex);
    // The count moves only on a real change: selecting an item twice adds 1, not 2.
    if (!pItem || (pItem->m_bSelected != 0) == bState)
        return;
    pItem->m_bSelected = bState ? 1 : 0;
    m_nSelected += bState ? 1 : -1;
}

void CBrowseDoc::DeselectAll() {
    for (const std::shared_ptr<CBrowseItem>& pItem : m_items)
        pItem->m_bSelected = 0;
    m_nSelected = 0;
}

// The item losing the focus frees its contents. The new index is not checked here; GetItem gives
// null for one out of range.
void CBrowseDoc::SetFocusItem(int nIndex) {
    if (CBrowseItem* pFocus = GetItem(m_nFocus))
        pFocus->FreeContents();
    m_nFocus = nIndex;
}

CBrowseItem* CBrowseDoc::GetItem(int nIndex) const {
    return ShareItem(nIndex).get();
}

std::shared_ptr<CBrowseItem> CBrowseDoc::ShareItem(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(nIndex)];
}

// The margin is taken off at the left and top. With cells 100 wide, a margin of 10 and 3 columns,
// item 5 lies in row 1, column 2, from x = 210 to 300.
CDeviceRect CBrowseDoc::GetCellRect(int nIndex, int nColumns) const {
    nColumns = std::max(1, nColumns);
    const int r = nIndex / nColumns;
    const int c = nIndex % nColumns;
    return {c * m_nCellWidth + m_nMarginX, r * m_nCellHeight + m_nMarginY, (c + 1) * m_nCellWidth,
            (r + 1) * m_nCellHeight};
}

// Draws whole rows that the clip touches. With cells 100 high, 4 columns and a clip from 150 to
// 320, these are items 4 to 15, and 16 is returned, the index after the last one drawn.
int CBrowseDoc::DrawItems(CDeviceContext& dc, const CDeviceRect& rcClip, int nColumns) {
    nColumns = std::max(1, nColumns);
    const int nFirst = std::max(0, rcClip.top / m_nCellHeight) * nColumns;
    const int nEnd = std::min(GetItemCount(), (rcClip.bottom / m_nCellHeight + 1) * nColumns);
    for (int i = nFirst; i < nEnd; ++i)
        m_items[static_cast<size_t>(i)]->Draw(dc, GetCellRect(i, nColumns), StripsExtensions());
    return std::max(nFirst, nEnd);
}
