// Folder scans of the browse document: which files are listed and in what order, the background
// rendering with Escape and a change of folder in the middle, and the cache of thumbnails.

#include "platform/tests/ToolRun.h"
#include "view/BrowseDoc4Template.h"
#include "view/ThumbnailCache.h"
#include "view/tests/BrowseFixture.h"

#include <QTimer>
#include <fstream>
#include <sys/stat.h>

namespace {

using BrowseScan = BrowseTest;

// A folder of what the browser lists and what it must pass over.
std::filesystem::path MakeMixedFolder(const std::filesystem::path& folder) {
    // The mixed case of the names checks two things at once: the extension matches in either case,
    // and the order ignores case. Sorted by bytes, B.Dxf and C.ZVD would come before a.zvd.
    SaveLineDesign(folder / "a.zvd");
    std::filesystem::copy_file(BrowseFixturePath("wide.dxf"), folder / "B.Dxf");
    SaveLineDesign(folder / "C.ZVD");
    SaveLineDesign(folder / "d.ZVT");
    SaveLineDesign(folder / "e.ZVP");
    // These are passed over by extension, so their content never has to be a picture.
    for (const char* pszName : {"f.WMF", "photo.jpg", "scan.tif", "logo.bmp"})
        std::ofstream(folder / pszName) << "not a design";
    // A folder with a design's extension shows that the name alone does not get an entry listed.
    std::filesystem::create_directory(folder / "g.ZVD");
    // Opening a pipe for reading blocks until a writer comes, so a scan that tried to read this
    // entry would hang instead of merely failing.
    EXPECT_EQ(::mkfifo((folder / "x.ZVD").c_str(), 0600), 0);
    // This file and the truncated one have a listed extension and are regular files, so only an
    // attempt to read them can tell that they do not belong in the list.
    std::filesystem::copy_file(BrowseFixturePath("empty.dxf"), folder / "h.dxf");
    SaveLineDesign(folder / "truncated.zvd");
    std::filesystem::resize_file(folder / "truncated.zvd",
                                 std::filesystem::file_size(folder / "truncated.zvd") - 9);
    return folder;
}

} // namespace

// The same folder is loaded with and without a trailing slash. The listing must be equal, while
// m_strFolder keeps the path exactly as it was given.
TEST_F(BrowseScan, ListsDesignsAndDrawingsByNameAndPassesOverEverythingElse) {
    const std::filesystem::path folder = MakeMixedFolder(Folder("mixed"));
    for (const std::string& strPath : {folder.string(), folder.string() + "/"}) {
        LoadAndWait(strPath);
        EXPECT_EQ(ItemNames(), (std::vector<std::string>{"a.zvd", "B.Dxf", "C.ZVD"})) << strPath;
        EXPECT_EQ(m_doc.m_strFolder, strPath);
        // A finished load leaves the first item selected and focused, and no selection on the one
        // after it.
        EXPECT_EQ(m_doc.m_nSelected, 1);
        EXPECT_EQ(m_doc.m_nFocus, 0);
        EXPECT_TRUE(m_doc.GetItem(0)->m_bSelected);
        EXPECT_FALSE(m_doc.GetItem(1)->m_bSelected);
    }
}

// Covers a missing path, a regular file, an empty path and a folder without files. A full folder
// is loaded first, so that the empty document is the work of the loads that follow.
TEST_F(BrowseScan, APathThatIsNoFolderLeavesTheDocumentEmpty) {
    SaveLineDesign(Folder("full") / "a.zvd");
    LoadAndWait(m_dir.Path() / "full");
    ASSERT_EQ(m_doc.GetItemCount(), 1);
    for (const std::filesystem::path& path : {m_dir.Path() / "missing", m_dir.Path() / "full" / "a.zvd",
                                              std::filesystem::path(), Folder("empty")}) {
        LoadFolder(path);
        // LoadFolder is not followed by any pumping of events here: with nothing to render, the
        // document must be idle as soon as the call returns.
        EXPECT_FALSE(m_doc.IsBusy()) << path;
        EXPECT_EQ(m_doc.GetItemCount(), 0) << path;
        EXPECT_EQ(m_doc.m_nFocus, 0) << path;
        EXPECT_EQ(m_doc.m_nSelected, 0) << path;
        // The focus stays at 0 even without items, so code that looks up the focused item has to
        // expect null.
        EXPECT_EQ(m_doc.GetItem(m_doc.m_nFocus), nullptr) << path;
    }
    // The document holds the path of the last load in the loop, which is the empty folder.
    EXPECT_EQ(m_doc.m_strFolder, (m_dir.Path() / "empty").string());
}

TEST_F(BrowseScan, ThePickerListsItsExtensionOnlyAndLabelsWithoutIt) {
    const std::filesystem::path folder = MakeMixedFolder(Folder("mixed"));
    CBrowseDoc4Template picker;
    // The ids are set before OnOpenDocument, because that call starts the scan they filter.
    picker.m_extensionIds = {632};
    picker.OnOpenDocument(folder);
    // The picker is a document of its own, so its own IsBusy is polled; LoadAndWait would watch
    // m_doc.
    ASSERT_TRUE(PumpUntil([&] { return !picker.IsBusy(); }));
    ASSERT_EQ(picker.GetItemCount(), 1);
    EXPECT_EQ(picker.GetItem(0)->GetFileName(), "d.ZVT");
    EXPECT_TRUE(picker.GetItem(0)->m_bSelected);
    EXPECT_EQ(picker.m_nFocus, 0);
    EXPECT_EQ(picker.m_bSingleSelect, 1);
}

// The cell is the thumbnail plus a fixed 38 pixels across and 63 down. A size of 50 gives 88 by
// 113, and the 138 by 163 at the start belong to a size of 100.
TEST_F(BrowseScan, TheCellSizeFollowsTheThumbnailSizeMarginsInsetAndLabel) {
    EXPECT_EQ(m_doc.m_nCellWidth, 138);
    EXPECT_EQ(m_doc.m_nCellHeight, 163);
    m_doc.m_nThumbSize = 50;
    // The new size is checked after a load; a folder without files is enough to have the cells
    // measured again.
    LoadFolder(Folder("empty"));
    EXPECT_EQ(m_doc.m_nCellWidth, 88);
    EXPECT_EQ(m_doc.m_nCellHeight, 113);
}

// Results reach the list in listing order, even when a later file is rendered first. Holding f03
// therefore leaves f04 and the rest finished but unlisted, and Escape at that point must keep f01
// and f02 only.
TEST_F(BrowseScan, EscapeWhileTheThirdOfTenIsHeldKeepsTheFirstTwo) {
    const std::filesystem::path folder = Folder("ten");
    // Adding 100 and dropping the first digit pads the number: 1 becomes 101 and then 01, 10
    // becomes 110 and then 10. Without the zero, f10 would sort before f2.
    for (int i = 1; i <= 10; ++i)
        SaveLineDesign(folder / ("f" + std::to_string(100 + i).substr(1) + ".zvd"));
    auto pRenderer = std::make_unique<CHoldingRenderer>((folder / "f03.zvd").string());
    // The reference is taken before the pointer is moved into the document, which owns the
    // renderer from then on.
    CHoldingRenderer& renderer = *pRenderer;
    m_doc.SetRenderer(std::move(pRenderer));
    LoadFolder(folder);
    // The held file occupies a worker for as long as it is held. With a single worker f04 to f06
    // would never be rendered, and the wait below could not succeed.
    if (m_doc.GetThreadPool().maxThreadCount() < 2)
        GTEST_SKIP() << "one worker renders nothing past the held file";
    ASSERT_TRUE(PumpUntil([&] {
        return m_doc.GetItemCount() == 2 && renderer.HasDone({"f04.zvd", "f05.zvd", "f06.zvd"});
    }));
    EXPECT_TRUE(m_doc.IsBusy());
    EXPECT_TRUE(renderer.m_bHolding);
    // The later files are done, but wait behind the held one.
    EXPECT_EQ(m_doc.GetItemCount(), 2);

    QTest::keyClick(&m_grid, Qt::Key_Escape);
    ASSERT_TRUE(ScanEnds());
    // The held rendering ends because it notices the stop, not because it was left to finish.
    EXPECT_TRUE(renderer.m_bSawStop);
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"f01.zvd", "f02.zvd"}));
    // Escape must not leave the global abort flag set, where it would outlast this scan.
    EXPECT_EQ(g_bUserAbort, 0);
    // A second stop after the end is harmless to the list, and processing events gives any result
    // still queued its chance to turn up wrongly.
    m_doc.StopScan();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_doc.GetItemCount(), 2);
}

// The first scan is caught with two items listed and f03 held, and the second folder is loaded
// over it. Nothing stops the first scan explicitly, so the load has to do that itself.
TEST_F(BrowseScan, ANewFolderDropsTheResultsOfTheScanBefore) {
    const std::filesystem::path first = Folder("first");
    for (int i = 1; i <= 10; ++i)
        SaveLineDesign(first / ("f" + std::to_string(100 + i).substr(1) + ".zvd"));
    const std::filesystem::path second = Folder("second");
    for (const char* pszName : {"s1.zvd", "s2.zvd", "s3.zvd"})
        SaveLineDesign(second / pszName);
    auto pRenderer = std::make_unique<CHoldingRenderer>((first / "f03.zvd").string());
    CHoldingRenderer& renderer = *pRenderer;
    m_doc.SetRenderer(std::move(pRenderer));
    LoadFolder(first);
    ASSERT_TRUE(PumpUntil([&] { return m_doc.GetItemCount() == 2 && renderer.m_bHolding; }));

    LoadAndWait(second);
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"s1.zvd", "s2.zvd", "s3.zvd"}));
    // Stopping and pumping once more would bring out a late result of the first folder, which
    // would show as an f name among the s names.
    m_doc.StopScan();
    QCoreApplication::processEvents();
    EXPECT_TRUE(renderer.m_bSawStop);
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"s1.zvd", "s2.zvd", "s3.zvd"}));
    EXPECT_EQ(m_doc.m_strFolder, second.string());
}

// Checks that scanning leaves the event loop free. A timer takes a snapshot in the middle of the
// scan, and the painted cells are then compared with the number of items listed at that moment.
TEST_F(BrowseScan, TheGridTakesCommandsAndRepaintsWithTheItemsSoFarWhileALargeFolderIsScanned) {
    const std::filesystem::path folder = Folder("many");
    SaveLineDesign(folder / "0000.zvd");
    const std::vector<uint8_t> bytes = ReadFileBytes((folder / "0000.zvd").string());
    // The bytes of one design are written again under each name, which spares building 2000
    // designs. The numbers are padded as 10001 to 0001, up to 1999, so with 0000 there are 2000
    // files.
    for (int i = 1; i < 2000; ++i)
        WriteFileBytes((folder / (std::to_string(10000 + i).substr(1) + ".zvd")).string(), bytes);
    LoadFolder(folder);
    ASSERT_TRUE(PumpUntil([&] { return m_doc.GetItemCount() > 0; }));

    bool bRan = false;
    bool bBusyThen = false;
    int nItemsThen = 0;
    QImage grab;
    // A timer of zero runs on the next turn of the event loop. State and picture are taken in the
    // same call, since the list goes on growing once control returns to the loop.
    QTimer::singleShot(0, &m_grid, [&] {
        bRan = true;
        bBusyThen = m_doc.IsBusy();
        nItemsThen = m_doc.GetItemCount();
        grab = m_grid.viewport()->grab().toImage();
    });
    ASSERT_TRUE(PumpUntil([&] { return bRan; }));
    EXPECT_TRUE(bBusyThen);
    EXPECT_GT(nItemsThen, 0);
    // Fewer than 2000 items shows that the picture was taken before the scan was through.
    EXPECT_LT(nItemsThen, 2000);
    // The cells painted are those of the items listed then, in order.
    const int nVisible = (grab.height() / m_doc.m_nCellHeight) * m_grid.m_nColumns;
    int nPainted = 0;
    for (int i = 0; i < nVisible; ++i) {
        const CDeviceRect rc = m_doc.GetCellRect(i, m_grid.m_nColumns);
        // A point 5 pixels inside the corner has this grey where an item is painted, which tells a
        // filled cell from an empty one.
        if (grab.pixelColor(rc.left + 5, rc.top + 5) == QColor(192, 192, 192))
            ++nPainted;
    }
    // With 3 items and room for 12 cells 3 are painted; with 40 items it is 12.
    EXPECT_EQ(nPainted, std::min(nItemsThen, nVisible));
    ASSERT_TRUE(ScanEnds());
    EXPECT_EQ(m_doc.GetItemCount(), 2000);
}

namespace {

// Puts a counting renderer into the document. A file served from the cache does not reach the
// renderer, so the names it took tell a rendering from a cache hit.
class BrowseCache : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        auto pRenderer = std::make_unique<CCountingRenderer>();
        m_pRenderer = pRenderer.get();
        m_doc.SetRenderer(std::move(pRenderer));
    }
    // The pictures of the items, by listing order.
    std::vector<QImage> Pictures() const {
        std::vector<QImage> pictures;
        for (int i = 0; i < m_doc.GetItemCount(); ++i)
            pictures.push_back(Bitmap(i));
        return pictures;
    }
    // Entries are looked up below this folder, in normal for pictures and in fail for files that
    // could not be read.
    std::filesystem::path CacheFolder() const {
        return m_dir.Path() / "cache" / "Quorvane" / "Voltari" / "thumbnails";
    }

    CCountingRenderer* m_pRenderer = nullptr;
};

} // namespace

TEST_F(BrowseCache, ASecondVisitRendersNothingAndShowsTheSamePictures) {
    const std::filesystem::path folder = Folder("designs");
    SaveLineDesign(folder / "a.zvd");
    std::filesystem::copy_file(BrowseFixturePath("wide.dxf"), folder / "b.dxf");
    SaveLineDesign(folder / "c.zvd", false, 0, 0, 200, 100);
    LoadAndWait(folder);
    // TakeNames also clears the list, so each call reports what was rendered since the one before.
    EXPECT_EQ(m_pRenderer->TakeNames(), (std::vector<std::string>{"a.zvd", "b.dxf", "c.zvd"}));
    const std::vector<QImage> first = Pictures();

    ASSERT_TRUE(m_doc.Refresh());
    ASSERT_TRUE(ScanEnds());
    EXPECT_TRUE(m_pRenderer->TakeNames().empty());
    EXPECT_EQ(Pictures(), first);

    // A file saved again is rendered again, alone.
    Touch(folder / "c.zvd");
    LoadAndWait(folder);
    EXPECT_EQ(m_pRenderer->TakeNames(), std::vector<std::string>{"c.zvd"});
    EXPECT_EQ(Pictures(), first);
}

TEST_F(BrowseCache, OnlyTheMarkedDesignIsRenderedAgainForAnotherPlotterModel) {
    const std::filesystem::path folder = Folder("designs");
    SaveLineDesign(folder / "marked.zvd", true);
    SaveLineDesign(folder / "plain.zvd");
    std::filesystem::copy_file(BrowseFixturePath("wide.dxf"), folder / "wide.dxf");
    LoadAndWait(folder);
    EXPECT_EQ(m_pRenderer->TakeNames().size(), 3u);
    // The picture of the marked design depends on the plotter model, so its entry no longer fits
    // after this change. The other two do not depend on it and keep theirs.
    GetSettingsContext().m_nPlotterModel = 1001;
    LoadAndWait(folder);
    EXPECT_EQ(m_pRenderer->TakeNames(), std::vector<std::string>{"marked.zvd"});
    // The picture for the new model has been stored in turn, so a further visit renders nothing.
    LoadAndWait(folder);
    EXPECT_TRUE(m_pRenderer->TakeNames().empty());
}

// The entry is checked with outside tools, md5sum for its name and identify for the texts inside
// the PNG, so that an error shared by the cache's own writing and reading would still show.
TEST_F(BrowseCache, AnEntryIsNamedByTheMd5OfTheFileUriAndCarriesItsUriAndTime) {
    const std::filesystem::path folder = Folder("designs");
    SaveLineDesign(folder / "a.zvd");
    LoadAndWait(folder);
    const std::string strUri = "file://" + (folder / "a.zvd").string();
    EXPECT_EQ(CThumbnailCache::FileUri(folder / "a.zvd"), strUri);
    const std::string strUriFile = m_dir.File("uri.txt");
    // The URI is written without a line end, because md5sum hashes each byte of the file and a
    // newline would give another name.
    std::ofstream(strUriFile, std::ios::binary) << strUri;
    const CToolRun md5 = RunTool({"md5sum", strUriFile});
    ASSERT_EQ(md5.m_nExitCode, 0);
    // md5sum prints 32 hex digits followed by the file name, so the digits are cut off the front.
    const std::filesystem::path entry = CacheFolder() / "normal" / (md5.m_strOutput.substr(0, 32) + ".png");
    ASSERT_TRUE(std::filesystem::exists(entry)) << entry;

    const CToolRun identify = RunTool({"identify", "-verbose", entry.string()});
    ASSERT_EQ(identify.m_nExitCode, 0);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "a.zvd").c_str(), &info), 0);
    EXPECT_NE(identify.m_strOutput.find("Thumb::URI: " + strUri), std::string::npos) << identify.m_strOutput;
    // The stored time has whole seconds; the nanoseconds of the file's time are not part of it.
    EXPECT_NE(identify.m_strOutput.find("Thumb::MTime: " + std::to_string(info.st_mtim.tv_sec)),
              std::string::npos);
    EXPECT_NE(identify.m_strOutput.find("Thumb::Size: " + std::to_string(info.st_size)), std::string::npos);
    // The mask keeps the nine permission bits, which must be 0700: full access for the owner and
    // none for others.
    EXPECT_EQ(std::filesystem::status(CacheFolder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(BrowseCache, ARefusedFileIsNotReadAgainUntilItChanges) {
    const std::filesystem::path folder = Folder("designs");
    SaveLineDesign(folder / "truncated.zvd");
    std::filesystem::resize_file(folder / "truncated.zvd",
                                 std::filesystem::file_size(folder / "truncated.zvd") / 2);
    SaveLineDesign(folder / "good.zvd");
    LoadAndWait(folder);
    EXPECT_EQ(ItemNames(), std::vector<std::string>{"good.zvd"});
    // The damaged file does reach the renderer on the first visit, though it is not listed. The
    // next visit must remember the refusal and not try again.
    EXPECT_EQ(m_pRenderer->TakeNames(), (std::vector<std::string>{"good.zvd", "truncated.zvd"}));
    LoadAndWait(folder);
    EXPECT_TRUE(m_pRenderer->TakeNames().empty());
    EXPECT_EQ(ItemNames(), std::vector<std::string>{"good.zvd"});
    Touch(folder / "truncated.zvd");
    LoadAndWait(folder);
    EXPECT_EQ(m_pRenderer->TakeNames(), std::vector<std::string>{"truncated.zvd"});
}

// A cancelled read says nothing about the file. Were it recorded as a failure, the design would
// stay out of the list until it was saved again.
TEST_F(BrowseCache, ACancelledReadLeavesNoEntry) {
    const std::filesystem::path folder = Folder("designs");
    SaveLineDesign(folder / "held.zvd");
    auto pRenderer = std::make_unique<CHoldingRenderer>((folder / "held.zvd").string());
    CHoldingRenderer& renderer = *pRenderer;
    m_doc.SetRenderer(std::move(pRenderer));
    LoadFolder(folder);
    // The load is spelled out because the lambda would otherwise return the atomic itself, which
    // cannot be copied.
    ASSERT_TRUE(PumpUntil([&] { return renderer.m_bHolding.load(); }));
    m_doc.OnEscape();
    ASSERT_TRUE(ScanEnds());
    EXPECT_EQ(m_doc.GetItemCount(), 0);
    const std::string strName = CThumbnailCache::EntryName(CThumbnailCache::FileUri(folder / "held.zvd"));
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "fail" / strName));
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "normal" / strName));
}

TEST_F(BrowseCache, AnUnwritableCacheStillListsEverything) {
    // A regular file in the place of the folder makes creating anything below it fail, even for
    // root, whom permission bits would not stop.
    std::ofstream(m_dir.File("cache")) << "a file where the cache folder would be";
    const std::filesystem::path folder = Folder("designs");
    SaveLineDesign(folder / "a.zvd");
    SaveLineDesign(folder / "b.zvd");
    for (int nVisit = 0; nVisit < 2; ++nVisit) {
        LoadAndWait(folder);
        EXPECT_EQ(ItemNames(), (std::vector<std::string>{"a.zvd", "b.zvd"}));
        // Both visits render both files, since the first one could not store anything.
        EXPECT_EQ(m_pRenderer->TakeNames().size(), 2u);
    }
}
