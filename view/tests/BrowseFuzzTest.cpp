// Damaged designs, drawings and cache entries scanned by four workers at once: a damaged file is
// never listed, a damaged entry is rendered anew, and nothing crashes. The damage comes from a
// fixed seed, so a failure can be replayed.

#include "model/EllipseObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/TextObject.h"
#include "view/ThumbnailCache.h"
#include "view/tests/BrowseFixture.h"

#include <random>

namespace {

// A line, a rectangle, a polyline, an elliptic arc, an outline text and registration marks.
void SaveRichDesign(const std::filesystem::path& file) {
    // The assertion at the end leaves this function only, so a caller goes on after a failed save.
    CLayerList layers;
    CLayer layer;
    layer.m_strName = "0";
    layers.AddTail(layer);
    CDrawPage page;
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptEnd = {100, 50};
    page.m_objects.push_back(std::move(pLine));
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{10, 10}, CPointD{60, 10}, CPointD{60, 40}, CPointD{10, 40}};
    page.m_objects.push_back(std::move(pRect));
    auto pPolyline = std::make_unique<CPolylineObject>();
    // Gives (0, 0), (20, 30), (40, 0), (60, 30) and (80, 0), a zigzag in which the middle vertex
    // alone has a third value other than 0.
    for (int i = 0; i < 5; ++i)
        pPolyline->m_vertices.push_back({i * 20.0, i % 2 * 30.0, i == 2 ? 0.5 : 0.0});
    page.m_objects.push_back(std::move(pPolyline));
    auto pEllipse = std::make_unique<CEllipseObject>();
    pEllipse->m_ptCenter = {150, 100};
    pEllipse->m_ptAxis = {40.0, 10.0};
    pEllipse->m_dRatio = 0.5;
    pEllipse->m_dEndParam = 4.0;
    // Comes after the centre, axis, ratio and end parameter are set, since the frame is worked out
    // from them.
    pEllipse->RecalcFrame(true);
    page.m_objects.push_back(std::move(pEllipse));
    auto pText = std::make_unique<CTextObject>();
    pText->SetText("Cut me");
    pText->m_dHeight = 20.0;
    pText->m_bOutline = true;
    page.m_objects.push_back(std::move(pText));
    CJobSettings settings;
    settings.m_regMarks.m_bUseRegMarks = 1;
    ASSERT_EQ(SaveDocument(file.string(), layers, page, settings), DocSaveResult::saved);
}

// Changes one to three bytes among the first nBefore, which must be above 0 and no larger than the
// vector. A random value may equal the old byte, and two flips of the same bit cancel out, so the
// bytes can come out unchanged.
void Damage(std::vector<uint8_t>& bytes, size_t nBefore, std::mt19937& random) {
    for (int i = 1 + static_cast<int>(random() % 3); i > 0; --i) {
        uint8_t& b = bytes[random() % nBefore];
        b = random() % 2 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(b ^ (1u << (random() % 8)));
    }
}

class BrowseFuzz : public BrowseTest {
protected:
    void SetUp() override {
        BrowseTest::SetUp();
        // Set before a scan starts, so that damaged files meet in several workers at the same
        // time.
        m_doc.GetThreadPool().setMaxThreadCount(4);
    }
};

} // namespace

TEST_F(BrowseFuzz, DamagedDesignsAndDrawingsAreNotListedAndMutatedOnesDoNoHarm) {
    const std::filesystem::path folder = Folder("damaged");
    SaveRichDesign(m_dir.Path() / "rich.zvd");
    const std::vector<uint8_t> design = ReadFileBytes(m_dir.File("rich.zvd"));
    const std::vector<uint8_t> drawing = ReadFileBytes(BrowseFixturePath("wide.dxf").string());
    // The standard fixes the numbers mt19937 yields for a seed. They are reduced with % and not
    // with a library distribution, whose results may differ between implementations, so the same
    // damage arises everywhere.
    std::mt19937 random(57);
    std::set<std::string> cut;
    for (int i = 0; i < 60; ++i) {
        const bool bDesign = i % 2 == 0;
        std::vector<uint8_t> copy = bDesign ? design : drawing;
        // Cut short before the drawing's closing EOF group, and damaged before the cut.
        const size_t nKeep = 1 + random() % (copy.size() - 8);
        // nKeep runs from 1 to the size less 8, so at least the last 8 bytes are gone and one byte
        // is left for Damage to work on.
        copy.resize(nKeep);
        Damage(copy, nKeep, random);
        const std::string strName = "cut" + std::to_string(i) + (bDesign ? ".zvd" : ".dxf");
        WriteFileBytes((folder / strName).string(), copy);
        // Kept as a set of names, because the scan lists files in its own order and the mutated
        // ones mix in between.
        cut.insert(strName);
    }
    // These keep their full length, and a changed byte may leave a file readable. Whether they are
    // listed is therefore left open; the scan just has to come to its end.
    for (int i = 0; i < 60; ++i) {
        const bool bDesign = i % 2 == 0;
        std::vector<uint8_t> copy = bDesign ? design : drawing;
        Damage(copy, copy.size(), random);
        WriteFileBytes((folder / ("mutated" + std::to_string(i) + (bDesign ? ".zvd" : ".dxf"))).string(),
                       copy);
    }
    LoadAndWait(folder);
    // Names starting with "mutated" are not in the set and pass, so the check bears on the cut
    // files alone.
    for (const std::string& strName : ItemNames())
        EXPECT_EQ(cut.count(strName), 0u) << strName;
    // A second visit goes by the cache and agrees.
    const std::vector<std::string> first = ItemNames();
    // The files are unchanged, so a name that appears or vanishes now would mean that the cache
    // and the loaders disagree.
    LoadAndWait(folder);
    EXPECT_EQ(ItemNames(), first);
}

TEST_F(BrowseFuzz, DamagedCacheEntriesAreRenderedAnew) {
    const std::filesystem::path folder = Folder("designs");
    // Numbers 0, 3, 6 and 9 become drawings and the other eight designs, so entries of both kinds
    // get damaged.
    for (int i = 0; i < 12; ++i) {
        if (i % 3 == 0)
            std::filesystem::copy_file(BrowseFixturePath("wide.dxf"),
                                       folder / ("d" + std::to_string(i) + ".dxf"));
        else
            SaveRichDesign(folder / ("z" + std::to_string(i) + ".zvd"));
    }
    auto pRenderer = std::make_unique<CCountingRenderer>();
    CCountingRenderer& renderer = *pRenderer;
    m_doc.SetRenderer(std::move(pRenderer));
    LoadAndWait(folder);
    ASSERT_EQ(m_doc.GetItemCount(), 12);
    // The pictures of the first, undamaged scan are what the second scan is measured against.
    std::vector<QImage> pictures;
    for (int i = 0; i < 12; ++i)
        pictures.push_back(Bitmap(i));
    // Taking the names also empties the renderer's list, which is why the second scan is again
    // expected to give 12 and not 24.
    EXPECT_EQ(renderer.TakeNames().size(), 12u);

    std::mt19937 random(5757);
    // Lies below the cache folder that the fixture directs into its temporary directory.
    const std::filesystem::path entries =
        m_dir.Path() / "cache" / "Quorvane" / "Voltari" / "thumbnails" / "normal";
    for (int i = 0; i < 12; ++i) {
        const std::filesystem::path entry =
            entries / CThumbnailCache::EntryName(CThumbnailCache::FileUri(m_doc.GetItem(i)->m_strPath));
        const std::vector<uint8_t> whole = ReadFileBytes(entry.string());
        // Shows that the first scan wrote an entry, and keeps the % by the size below from
        // dividing by zero.
        ASSERT_FALSE(whole.empty()) << entry;
        // The entries hold the designs' times, so a random byte may hit its own value: damage
        // again until the entry differs.
        std::vector<uint8_t> bytes = whole;
        // A cut leaves 0 to size - 1 bytes and so differs at once, ending the loop. A vector
        // emptied by it is never cut again.
        while (bytes == whole) {
            if (random() % 3 == 0)
                bytes.resize(random() % bytes.size());
            else
                Damage(bytes, bytes.size(), random);
        }
        WriteFileBytes(entry.string(), bytes);
    }
    // The designs themselves were not touched. A damaged entry that was still accepted would show
    // as a render count below 12.
    LoadAndWait(folder);
    EXPECT_EQ(renderer.TakeNames().size(), 12u);
    ASSERT_EQ(m_doc.GetItemCount(), 12);
    // Compared by index, which holds because the same folder gives the same list order.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Bitmap(i), pictures[static_cast<size_t>(i)]) << i;
}
