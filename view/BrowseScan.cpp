/*
 * Spreads a folder's files over a thread pool and gives the results back in listing order. Start
 * queues one runnable per file; each takes the next index under the mutex, renders or finds the
 * thumbnail without the lock, and files the result under its index. The first result to wait calls
 * the wake function, after which TakeProgress collects the unbroken run of finished files. A stop
 * leaves the remaining runnables to run, but they only mark their files as done.
 */
#include "view/BrowseScan.h"

#include "document/DocResult.h"
#include "platform/HeadlessProgressSink.h"
#include "view/DxfBrowseItem.h"
#include "view/ThreadHandOver.h"
#include "view/ThumbnailCache.h"
#include "view/ThumbnailRenderer.h"

#include <QRunnable>
#include <QThreadPool>

namespace {

// The sink of a worker's loads: they stop when the scan stops, and show nothing.
class CScanSink : public CHeadlessProgressSink {
public:
    explicit CScanSink(const std::atomic<bool>& bStop) : m_bStop(bStop) {}
    bool IsCancelled() const override { return m_bStop; }

private:
    const std::atomic<bool>& m_bStop;
};

// The sink of the worker thread for a scope.
class CInstalledSink {
public:
    explicit CInstalledSink(CProgressSink& sink) : m_pPrevious(InstallProgressSink(&sink)) {}
    CInstalledSink(const CInstalledSink&) = delete;
    CInstalledSink& operator=(const CInstalledSink&) = delete;
    // Pool threads are reused, so the previous sink must return before the scan's own sink goes
    // out of scope.
    ~CInstalledSink() { InstallProgressSink(m_pPrevious); }

private:
    CProgressSink* m_pPrevious;
};

// The loaders' results that say the file itself is unusable as it is now; a cancel, a lack of
// memory or a read error may pass the next time.
bool IsRefusal(int32_t nResult) {
    switch (static_cast<DocLoadResult>(nResult)) {
    case DocLoadResult::formatError:
    case DocLoadResult::noValidData:
    case DocLoadResult::newerVersion:
    case DocLoadResult::paperSizeRejected:
        return true;
    default:
        return false;
    }
}

} // namespace

class CBrowseScan::CRunnable : public QRunnable {
public:
    // The shared pointer keeps the scan alive until its last runnable is gone, even if the owner
    // has dropped it.
    CRunnable(std::shared_ptr<CBrowseScan> pScan, const QThreadPool& pool)
        : m_pScan(std::move(pScan)), m_pool(pool) {}

    void run() override {
        // Pairs with the mark Start sets on this runnable before queuing it.
        TakeHandOver(this);
        m_pScan->RunNextFile();
        // For whoever waits until the pool is done.
        MarkHandOver(&m_pool);
    }

private:
    std::shared_ptr<CBrowseScan> m_pScan;
    const QThreadPool& m_pool;
};

// The renderer and the cache are held without ownership and must outlive every worker. m_nFiles is
// declared before m_files, so the size is read before the list is moved away.
CBrowseScan::CBrowseScan(std::vector<CFile> files, CThumbnailRenderer& renderer, CThumbnailCache* pCache,
                         int nThumbSize, int nPlotterModel, std::function<void()> fnWake)
    : m_renderer(renderer), m_pCache(pCache), m_nThumbSize(nThumbSize), m_nPlotterModel(nPlotterModel),
      m_fnWake(std::move(fnWake)), m_nFiles(files.size()), m_files(std::move(files)), m_done(m_nFiles, false),
      m_results(m_nFiles) {}

CBrowseScan::~CBrowseScan() = default;

void CBrowseScan::Start(QThreadPool& pool) {
    // The scan must already be owned by a shared_ptr for shared_from_this. Call this once only:
    // RunNextFile does not check its index and relies on exactly one runnable per file.
    for (size_t i = 0; i < m_nFiles; ++i) {
        auto* pRunnable = new CRunnable(shared_from_this(), pool);
        MarkHandOver(pRunnable);
        pool.start(pRunnable);
    }
}

void CBrowseScan::RunNextFile() {
    size_t nIndex = 0;
    CFile file;
    {
        const std::lock_guard lock(m_mutex);
        nIndex = m_nNextFile++;
        file = std::move(m_files[nIndex]);
    }
    std::unique_ptr<CDxfBrowseItem> pItem = m_bStop ? nullptr : Render(file);
    bool bWake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_results[nIndex] = std::move(pItem);
        m_done[nIndex] = true;
        ++m_nDone;
        // Three results that arrive before a TakeProgress cause one wake. TakeProgress clears the
        // flag under the same mutex, so a result arriving after it wakes again.
        bWake = !m_bResultsWaiting;
        m_bResultsWaiting = true;
    }
    // Called without the lock, so that the callback cannot hold up other workers or block on the
    // mutex.
    if (bWake)
        m_fnWake();
}

std::unique_ptr<CDxfBrowseItem> CBrowseScan::Render(CFile& file) {
    CScanSink sink(m_bStop);
    // Declared after the sink, so it is destroyed first and no dangling sink stays installed on
    // the thread.
    const CInstalledSink installed(sink);
    std::unique_ptr<CDxfBrowseItem> pItem = std::move(file.m_pItem);
    const std::optional<CThumbnailCache::CStamp> stamp =
        m_pCache ? CThumbnailCache::StampOf(file.m_strPath) : std::nullopt;
    if (stamp) {
        QImage picture;
        switch (m_pCache->Find(*stamp, m_nPlotterModel, picture)) {
        case CThumbnailCache::EntryKind::picture:
            // A cache hit skips the rendering, so the path has to be set here.
            pItem->m_strPath = file.m_strPath;
            pItem->SetBitmap(std::move(picture));
            return pItem;
        case CThumbnailCache::EntryKind::refused:
            return nullptr;
        case CThumbnailCache::EntryKind::none:
            break;
        }
    }
    if (m_renderer.Render(*pItem, file.m_strPath, m_nThumbSize)) {
        if (stamp && pItem->GetBitmap())
            m_pCache->StorePicture(*stamp, *pItem->GetBitmap(),
                                   pItem->ShowsRegMarks() ? std::optional<int>(m_nPlotterModel)
                                                          : std::nullopt);
        return pItem;
    }
    // A refusal makes later scans skip the file, so a failure during a stop, or one that may pass,
    // is not stored.
    if (stamp && !m_bStop && IsRefusal(pItem->GetLoadResult()))
        m_pCache->StoreRefusal(*stamp);
    return nullptr;
}

CBrowseScan::CProgress CBrowseScan::TakeProgress() {
    const std::lock_guard lock(m_mutex);
    m_bResultsWaiting = false;
    CProgress progress;
    // With files 0 and 2 done and 1 pending, only 0 is taken and m_nPassed stays at 1; once 1 is
    // done, 1 and 2 follow together. A file without an item is passed over but still counted.
    if (!m_bStop)
        for (; m_nPassed < m_nFiles && m_done[m_nPassed]; ++m_nPassed)
            if (m_results[m_nPassed])
                progress.m_items.push_back(std::move(m_results[m_nPassed]));
    progress.m_nFilesPassed = m_nPassed;
    // After a stop m_nPassed no longer moves, so the end is told by the count of files done.
    progress.m_bFinished = m_nPassed == m_nFiles || (m_bStop && m_nDone == m_nFiles);
    return progress;
}
