#pragma once
// One folder scan on a document's worker threads: its files in listing order, each taken by the
// next free worker, rendered (or found in the cache) and handed back; the interface thread takes
// the items in listing order, so that they show as they come and their indices only grow. A stop
// ends the files being read at their loaders' next test and drops those still waiting; nothing
// after the first file unfinished at the stop is handed back.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDxfBrowseItem;
class CThumbnailCache;
class CThumbnailRenderer;
class QThreadPool;

class CBrowseScan : public std::enable_shared_from_this<CBrowseScan> {
public:
    struct CFile {
        std::string m_strPath;
        std::unique_ptr<CDxfBrowseItem> m_pItem; // the kind its extension asks for
    };

    // fnWake runs on a worker whenever results wait where none did; it must hand the interface
    // thread the news without waiting. Without a cache every file is rendered.
    CBrowseScan(std::vector<CFile> files, CThumbnailRenderer& renderer, CThumbnailCache* pCache,
                int nThumbSize, int nPlotterModel, std::function<void()> fnWake);
    CBrowseScan(const CBrowseScan&) = delete;
    CBrowseScan& operator=(const CBrowseScan&) = delete;
    ~CBrowseScan();

    // Hands the files to the pool, in listing order. A thread that waited for the pool to be done
    // takes the workers' doings by TakeHandOver(&pool).
    void Start(QThreadPool& pool);
    void Stop() { m_bStop = true; }
    bool IsStopped() const { return m_bStop; }

    struct CProgress {
        // The listed items that follow the ones taken before, in listing order, up to the first
        // file not done yet; none once stopped.
        std::vector<std::unique_ptr<CDxfBrowseItem>> m_items;
        // Files behind the items taken, listed or not.
        size_t m_nFilesPassed = 0;
        // Nothing more will come: every file is taken, or the scan stopped and every file is done
        // or dropped.
        bool m_bFinished = false;
    };
    CProgress TakeProgress();

private:
    class CRunnable;

    // On a worker: the next file in listing order.
    void RunNextFile();
    std::unique_ptr<CDxfBrowseItem> Render(CFile& file);

    CThumbnailRenderer& m_renderer;
    CThumbnailCache* m_pCache;
    const int m_nThumbSize;
    const int m_nPlotterModel;
    const std::function<void()> m_fnWake;
    const size_t m_nFiles;
    std::atomic<bool> m_bStop{false};

    mutable std::mutex m_mutex;
    std::vector<CFile> m_files;                             // a file's item leaves it when a worker takes it
    size_t m_nNextFile = 0;                                 // the next for a worker
    std::vector<bool> m_done;                               // by file
    std::vector<std::unique_ptr<CDxfBrowseItem>> m_results; // by file; null when not listed
    size_t m_nDone = 0;
    size_t m_nPassed = 0; // files behind the items taken
    bool m_bResultsWaiting = false;
};
