// Thumbnail items: the fitted picture, the bitmap a drawing renders to, the cell painted from it,
// the labels, the registration marks of stored documents and the whole drawing of the preview.

#include "platform/qt/QtPainterDC.h"
#include "view/CellPainting.h"
#include "view/DocBrowseItem.h"
#include "view/ReadingWindow.h"
#include "view/tests/BrowseFixture.h"

#include <cmath>
#include <numeric>

namespace {

const QColor kSilver(192, 192, 192);
const QColor kNavy(0, 0, 128);

// Counts how the items hold the window.
class CCountingWindow : public CReadingWindow {
public:
    void BeginReading() override { ++m_nBegun; }
    void EndReading() override { ++m_nEnded; }
    int m_nBegun = 0;
    int m_nEnded = 0;
};

// The green ground shows which pixels the item leaves alone. The image is larger than the cells
// drawn in these tests, because the frames reach beyond the cell's rectangle.
QImage Cell(CBrowseItem& item, const CDeviceRect& rcCell, bool bStrip = false) {
    QImage image(160, 180, QImage::Format_RGB32);
    image.fill(Qt::green);
    CQtPainterDC dc(image);
    item.Draw(dc, rcCell, bStrip);
    return image;
}

// The rows or columns of a line of pixels that hold the colour.
int CountInRow(const QImage& image, int y, int x0, int x1, const QColor& colour) {
    // The end x1 is exclusive, so 20 to 128 covers 108 pixels.
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += image.pixelColor(x, y) == colour;
    return n;
}
int CountInColumn(const QImage& image, int x, int y0, int y1, const QColor& colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        n += image.pixelColor(x, y) == colour;
    return n;
}
// QRect::bottom() and right() are the last row and column inside the area, hence the <= in both
// loops.
template <class TTest> int CountMatching(const QImage& image, const QRect& area, TTest test) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}
auto IsColour(const QColor& colour) {
    // The colour is captured by value, so the test may outlive the argument it was made from.
    return [colour](const QColor& c) { return c == colour; };
}
bool IsLight(const QColor& c) {
    // The limit of 200 keeps the silver of the cell, 192, from counting as light.
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}
bool IsDark(const QColor& c) {
    // Navy has a blue of 128 and so is not dark. That lets the selected label's background be told
    // from dark letters.
    return c.red() < 80 && c.green() < 80 && c.blue() < 80;
}
// Pixels that are none of the colours.
int CountOther(const QImage& image, const QRect& area, std::initializer_list<QColor> colours) {
    // Matches exact colours, so blended pixels along the edges of lines and letters count as
    // other.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += std::find(colours.begin(), colours.end(), image.pixelColor(x, y)) == colours.end();
    return n;
}

// A box and a drawing's width and height, with the rectangle and the scale expected for them.
struct FitCase {
    const char* pszName;
    CDeviceSize box;
    double w;
    double h;
    CDeviceRect rc;
    double dScale;
};

} // namespace

TEST(BrowseItemFit, FitsTheLargestCentredRectangleAndMeasuresALineOrAPoint) {
    // The smaller scale wins. Twice as wide: 88 / 200000 makes the height 44, which leaves 22
    // above and below. The bitmap in the cell grows by 108 / 88 to 108 square, and the 25 rows
    // left over put it 12 down, rounded. A line gets one pixel across and its scale from its
    // length. A point, or sizes that are no finite numbers, get the whole box.
    const FitCase cases[] = {
        {"square into square", {88, 88}, 50000, 50000, {0, 0, 88, 88}, 88.0 / 50000},
        {"twice as wide", {88, 88}, 200000, 100000, {0, 22, 88, 66}, 88.0 / 200000},
        {"twice as high", {88, 88}, 100, 200, {22, 0, 66, 88}, 0.44},
        {"bitmap into a cell", {108, 133}, 88, 88, {0, 12, 108, 120}, 108.0 / 88},
        {"upright line", {88, 88}, 0, 50000, {44, 0, 45, 88}, 88.0 / 50000},
        {"flat line", {88, 88}, 50000, 0, {0, 44, 88, 45}, 88.0 / 50000},
        {"point", {88, 88}, 0, 0, {0, 0, 88, 88}, 88.0},
        {"no number", {88, 88}, std::nan(""), INFINITY, {0, 0, 88, 88}, 88.0},
    };
    for (const FitCase& c : cases) {
        CDeviceRect rc;
        // A scale that FitRect left unset would stay negative and fail the comparison.
        double dScale = -1;
        CBrowseItem::FitRect(rc, dScale, c.box, c.w, c.h);
        EXPECT_EQ(rc, c.rc) << c.pszName;
        EXPECT_DOUBLE_EQ(dScale, c.dScale) << c.pszName;
    }
}

TEST(BrowseItemFit, AFittedRectangleNeverLeavesItsBoxWhateverTheShape) {
    // The extremes pair 1e300 with 1e-300, whose ratio is beyond the range of a double. Even then
    // the rectangle must keep at least one pixel and the scale must stay above 0.
    for (const double w : {1e-300, 0.3, 1.0, 7.0, 88.0, 1e5, 1e300})
        for (const double h : {1e-300, 0.5, 1.0, 13.0, 88.0, 1e7, 1e300}) {
            CDeviceRect rc;
            double dScale = 0;
            CBrowseItem::FitRect(rc, dScale, {88, 60}, w, h);
            EXPECT_GE(rc.left, 0) << w << " x " << h;
            EXPECT_GE(rc.top, 0) << w << " x " << h;
            EXPECT_LE(rc.right, 88) << w << " x " << h;
            EXPECT_LE(rc.bottom, 60) << w << " x " << h;
            EXPECT_FALSE(rc.IsEmpty()) << w << " x " << h;
            EXPECT_GT(dScale, 0) << w << " x " << h;
        }
}

namespace {

class BrowseItemTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    // The settings context is shared by the whole program, so it is put back whatever the loads of
    // a test did to it.
    void TearDown() override { GetSettingsContext() = m_savedContext; }

    // The item of the fixture, built as the scan builds it.
    template <class TItem = CDxfBrowseItem> std::unique_ptr<TItem> Loaded(const std::filesystem::path& file) {
        auto pItem = std::make_unique<TItem>();
        // A failed load is reported, but the item is still returned. The 100 by 100 asked for here
        // gives a bitmap of 88 by 88.
        EXPECT_TRUE(pItem->Load(file.string(), 100, 100)) << file;
        return pItem;
    }

    // Copied when the fixture is built, before SetUp and the test itself can change it.
    const CSettingsContext m_savedContext = GetSettingsContext();
    CTempDir m_dir;
};

} // namespace

TEST_F(BrowseItemTest, AWideDrawingGetsAWhiteBandOnSilverAcrossItsBitmap) {
    const auto pItem = Loaded(BrowseFixturePath("wide.dxf"));
    const QImage& bitmap = *pItem->GetBitmap();
    ASSERT_EQ(bitmap.size(), QSize(88, 88));
    EXPECT_EQ(pItem->GetBitmapSize(), (CDeviceSize{88, 88}));
    // The drawing is twice as wide as high, so it takes rows 22 to 65 of the 88. Rows 10 and 80
    // lie in the silver above and below.
    EXPECT_EQ(bitmap.pixelColor(44, 10), kSilver);
    EXPECT_EQ(bitmap.pixelColor(44, 80), kSilver);
    EXPECT_EQ(bitmap.pixelColor(44, 44), Qt::white);
    // 44 white rows and 44 silver ones add up to 88, so nothing is drawn over the middle column.
    EXPECT_EQ(CountInColumn(bitmap, 44, 22, 66, Qt::white), 44);
    EXPECT_EQ(CountInColumn(bitmap, 44, 0, 88, kSilver), 44);
    // The circle near the top-left corner is drawn.
    EXPECT_GT(CountOther(bitmap, {0, 22, 30, 20}, {Qt::white, kSilver}), 10);
    EXPECT_FALSE(pItem->ShowsRegMarks());
    EXPECT_EQ(pItem->GetLoadResult(), 0);
}

TEST_F(BrowseItemTest, ALineAndAPointHaveAPictureAndTheLineShows) {
    const auto pLine = Loaded(BrowseFixturePath("line.dxf"));
    const QImage& line = *pLine->GetBitmap();
    // One pixel wide in the middle, drawn over from top to bottom.
    EXPECT_EQ(CountInColumn(line, 44, 0, 88, Qt::white) + CountInColumn(line, 44, 0, 88, Qt::black), 88);
    // A few pixels short of 88, which leaves room for how the ends of the line are drawn.
    EXPECT_GT(CountInColumn(line, 44, 0, 88, Qt::black), 80);
    // Four pixels to either side of the line the ground is silver, so the white strip has not
    // spread.
    EXPECT_EQ(line.pixelColor(40, 44), kSilver);
    EXPECT_EQ(line.pixelColor(48, 44), kSilver);

    const auto pPoint = Loaded(BrowseFixturePath("point.dxf"));
    // A drawing without any extent gets the whole box, so the middle is white instead of silver.
    EXPECT_EQ(pPoint->GetBitmap()->pixelColor(44, 44), Qt::white);
}

TEST_F(BrowseItemTest, TheCellStretchesTheBitmapAndLabelsItBelow) {
    const auto pItem = Loaded(BrowseFixturePath("wide.dxf"));
    // Replaced after the load, so the label shows this name while the picture stays that of the
    // fixture.
    pItem->m_strPath = "/somewhere/wide.dxf";
    // 128 wide and 153 high. With 10 taken off on each side the inner box goes from 20 to 128 and
    // from 20 to 153.
    const CDeviceRect rcCell{10, 10, 138, 163};
    const QImage cell = Cell(*pItem, rcCell);
    // The inner box is 108 wide; the 88-pixel bitmap is 108 high there, 12 below its top.
    EXPECT_EQ(CountInRow(cell, 86, 20, 128, Qt::white), 108);
    EXPECT_EQ(cell.pixelColor(19, 86), kSilver);
    EXPECT_EQ(cell.pixelColor(128, 86), kSilver);
    // The picture starts at 20 + 12 = 32. The white band, rows 22 to 65 of the bitmap, grows by
    // 108 / 88 to 27 and 81 rows below that, so it covers 59 to 112, which is 54 rows.
    EXPECT_EQ(CountInColumn(cell, 74, 59, 113, Qt::white), 54);
    EXPECT_EQ(cell.pixelColor(74, 58), kSilver);
    EXPECT_EQ(cell.pixelColor(74, 113), kSilver);
    // The label's pixels lie in the band of the bottom 20 pixels and nowhere else outside the
    // picture.
    EXPECT_GT(CountOther(cell, {12, 143, 124, 20}, {kSilver}), 20);
    EXPECT_EQ(CountOther(cell, {12, 114, 124, 29}, {kSilver}), 0);
    // The raised frame, twice, and no selection frame.
    EXPECT_EQ(cell.pixelColor(10, 80), Qt::white);
    // The second line of the frame lies one pixel outside the cell's rectangle, on the left at 9
    // and on the right at 138.
    EXPECT_EQ(cell.pixelColor(9, 80), Qt::white);
    EXPECT_EQ(cell.pixelColor(80, 10), Qt::white);
    EXPECT_EQ(cell.pixelColor(137, 80), kSilver);
    EXPECT_EQ(cell.pixelColor(138, 80), kSilver);
    // Columns 6 and 7 are where the selection frame would be. Unselected, they keep the green
    // ground.
    EXPECT_EQ(cell.pixelColor(7, 80), Qt::green);
    EXPECT_EQ(cell.pixelColor(6, 80), Qt::green);

    pItem->m_bSelected = 1;
    const QImage selected = Cell(*pItem, rcCell);
    // The selection frame is two pixels wide on each side: 6 and 7 at the left and top, 140 and
    // 141 at the right, 165 and 166 at the bottom.
    for (const QPoint& pt : {QPoint(7, 80), QPoint(6, 80), QPoint(140, 80), QPoint(141, 80), QPoint(80, 7),
                             QPoint(80, 6), QPoint(80, 165), QPoint(80, 166)})
        EXPECT_EQ(selected.pixelColor(pt), kNavy) << pt.x() << ", " << pt.y();
    // One untouched column remains between the selection frame and the raised frame, which begins
    // at 9.
    EXPECT_EQ(selected.pixelColor(8, 80), Qt::green);
    // White letters on navy, and no dark ones; unselected, dark letters on silver.
    const QRect band(12, 143, 124, 20);
    EXPECT_GT(CountMatching(selected, band, IsColour(kNavy)), 50);
    EXPECT_GT(CountMatching(selected, band, IsLight), 10);
    EXPECT_EQ(CountMatching(selected, band, IsDark), 0);
    EXPECT_EQ(CountMatching(cell, band, IsColour(kNavy)), 0);
    EXPECT_GT(CountMatching(cell, band, IsDark), 10);
}

TEST_F(BrowseItemTest, LabelsEndInAnEllipsisWhenTooLongAndThePickersLoseTheirExtension) {
    QImage image(200, 40, QImage::Format_RGB32);
    CQtPainterDC dc(image);
    CDcFont font;
    font.m_strFaceName = "Arial";
    font.m_nHeight = -12;
    dc.SetFont(font);
    // A label that fits comes back unchanged, without dots.
    EXPECT_EQ(FitWithEndEllipsis(dc, "wide.dxf", 128), "wide.dxf");
    const std::string strLong =
        FitWithEndEllipsis(dc, "a name far too long for one cell of the grid.zvd", 128);
    // Guards the substr calls below, where size() - 3 would wrap around for a shorter string.
    ASSERT_GT(strLong.size(), 3u);
    EXPECT_EQ(strLong.substr(strLong.size() - 3), "...");
    EXPECT_EQ(strLong.substr(0, 6), "a name");
    // The dots are part of the measured text, so they too have to fit within the 128 pixels.
    std::vector<int32_t> advances = dc.GetCharAdvances(strLong);
    EXPECT_LE(std::accumulate(advances.begin(), advances.end(), 0), 128);
    // A cut never splits a character.
    const std::string strAccents =
        FitWithEndEllipsis(dc, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 40);
    // Each accented letter takes two bytes in UTF-8. Half of one would turn into a replacement
    // character on the way through QString, and the strings would differ.
    EXPECT_EQ(QString::fromStdString(strAccents).toStdString(), strAccents);
    EXPECT_EQ(strAccents.substr(strAccents.size() - 3), "...");

    // The picker's labels, drawn in cells of their own: the text without the extension is what
    // shows.
    const struct {
        // The text is cut at the last dot only, so "A.B.ZVT" keeps "A.B", and a name without a dot
        // stays whole.
        const char* pszFile;
        const char* pszLabel;
    } cases[] = {{"Star.zvt", "Star"}, {"A.B.ZVT", "A.B"}, {"NoDot", "NoDot"}};
    for (const auto& c : cases) {
        // Neither item is loaded, so the two cells can differ in nothing but the label.
        CDxfBrowseItem named;
        named.m_strPath = std::string("/t/") + c.pszFile;
        CDxfBrowseItem expected;
        expected.m_strPath = std::string("/t/") + c.pszLabel;
        // The expected cell is drawn without stripping, or "A.B" would lose its ".B" and the two
        // could agree on a wrong label.
        EXPECT_EQ(Cell(named, {10, 10, 138, 163}, true), Cell(expected, {10, 10, 138, 163}, false))
            << c.pszFile;
    }
}

TEST_F(BrowseItemTest, MarksShowOnADesignsThumbnailAndPreviewButNeverOnADrawing) {
    // The two designs differ in the flag for the marks alone, so what differs in the corner must
    // come from the marks.
    SaveLineDesign(m_dir.Path() / "marked.zvd", true);
    SaveLineDesign(m_dir.Path() / "plain.zvd", false);
    const auto pMarked = Loaded<CDocBrowseItem>(m_dir.Path() / "marked.zvd");
    const auto pPlain = Loaded<CDocBrowseItem>(m_dir.Path() / "plain.zvd");
    EXPECT_TRUE(pMarked->ShowsRegMarks());
    EXPECT_FALSE(pPlain->ShowsRegMarks());
    const QImage& marked = *pMarked->GetBitmap();
    const QImage& plain = *pPlain->GetBitmap();
    // Mark 1 lies in the bottom-left corner of the 200 x 100 sheet (rows 22 to 65).
    const QRect corner(0, 52, 12, 14);
    EXPECT_GT(CountOther(marked, corner, {Qt::white, kSilver}), 5);
    EXPECT_EQ(CountOther(plain, corner, {Qt::white, kSilver}), 0);

    CCountingWindow window;
    QImage preview(400, 200, QImage::Format_RGB32);
    // The casts give the list one element type; the calls then go through the base class, for
    // designs as well.
    for (CDxfBrowseItem* pItem :
         {static_cast<CDxfBrowseItem*>(pMarked.get()), static_cast<CDxfBrowseItem*>(pPlain.get())}) {
        // The image is used for both items, so the first picture has to be wiped before the second
        // is drawn.
        preview.fill(kSilver);
        CQtPainterDC dc(preview);
        pItem->DrawPreview(window, dc, 0, 0, 400, 200, true);
        // True for the plain design as well: it has settings, which merely switch the marks off.
        EXPECT_TRUE(pItem->m_bHasSettings);
        // The 200 by 100 sheet has the shape of the 400 by 200 pane, so its bottom left corner
        // falls in the pane's.
        const int nCornerInk = CountOther(preview, {0, 160, 40, 40}, {Qt::white, kSilver});
        EXPECT_EQ(nCornerInk > 20, pItem == pMarked.get()) << nCornerInk;
    }

    // A drawing's preview has no settings and no marks.
    const auto pDrawing = Loaded(BrowseFixturePath("wide.dxf"));
    ASSERT_TRUE(pDrawing->LoadContents(window));
    EXPECT_FALSE(pDrawing->m_bHasSettings);
    EXPECT_FALSE(pDrawing->m_page.m_objects.empty());
    // Covers the two previews and the load above, all through the same window.
    EXPECT_EQ(window.m_nBegun, window.m_nEnded);
}

TEST_F(BrowseItemTest, AFailedReadGivesBackTheWindowAndLeavesNothingToDraw) {
    SaveLineDesign(m_dir.Path() / "marked.zvd", true);
    const auto pItem = Loaded<CDocBrowseItem>(m_dir.Path() / "marked.zvd");
    CCountingWindow window;
    // A good read first, so that there are contents which the failed one has to clear away.
    ASSERT_TRUE(pItem->LoadContents(window));
    EXPECT_TRUE(pItem->m_bHasSettings);
    EXPECT_EQ(window.m_nBegun, 1);
    EXPECT_EQ(window.m_nEnded, 1);

    // Cut behind the item's back. The item finds out when the preview, asked to read anew, loads
    // the file again.
    std::filesystem::resize_file(m_dir.Path() / "marked.zvd", 200);
    QImage preview(400, 200, QImage::Format_RGB32);
    preview.fill(kSilver);
    CQtPainterDC dc(preview);
    pItem->DrawPreview(window, dc, 0, 0, 400, 200, true);
    // Two reads in all, the good one and the failed one, and the window was given back after both.
    EXPECT_EQ(window.m_nBegun, 2);
    EXPECT_EQ(window.m_nEnded, 2);
    // The settings, objects and layers of the first read are gone, so an old picture cannot be
    // painted under the name of an unreadable file.
    EXPECT_FALSE(pItem->m_bHasSettings);
    EXPECT_TRUE(pItem->m_page.m_objects.empty());
    EXPECT_EQ(pItem->m_layers.GetCount(), 0u);
    // Painted again without a read, it still shows only the pane's silver.
    pItem->DrawPreview(window, dc, 0, 0, 400, 200, false);
    EXPECT_EQ(CountOther(preview, preview.rect(), {kSilver}), 0);
}

TEST_F(BrowseItemTest, FilesTheLoadersRefuseGiveNoThumbnailAndSayWhy) {
    SaveLineDesign(m_dir.Path() / "good.zvd");
    std::filesystem::copy_file(m_dir.Path() / "good.zvd", m_dir.Path() / "truncated.zvd");
    std::filesystem::resize_file(m_dir.Path() / "truncated.zvd", 300);
    {
        // A design that saves and reads well but has nothing to draw. It gives the same result as
        // the drawing without objects.
        CLayerList layers;
        CDrawPage page;
        CJobSettings settings;
        ASSERT_EQ(SaveDocument((m_dir.Path() / "no objects.zvd").string(), layers, page, settings),
                  DocSaveResult::saved);
    }
    // The results tell the reasons apart: 2 for a file that is not there, 4 for one cut short, 5
    // for one without anything to draw.
    const struct {
        const char* pszName;
        bool bDocument;
        int32_t nResult;
    } cases[] = {
        {"empty.dxf", false, 5},     {"missing.dxf", false, 2}, {"truncated.zvd", true, 4},
        {"no objects.zvd", true, 5}, {"missing.zvd", true, 2},
    };
    for (const auto& c : cases) {
        // Both branches end up as a pointer to the base class, and Load then runs for the kind of
        // file at hand.
        std::unique_ptr<CDxfBrowseItem> pItem =
            c.bDocument ? std::make_unique<CDocBrowseItem>() : std::make_unique<CDxfBrowseItem>();
        // Takes the stored fixture if there is one of that name, otherwise the file in the
        // temporary folder. The missing ones are in neither place.
        const std::filesystem::path file = std::filesystem::exists(BrowseFixturePath(c.pszName))
                                               ? BrowseFixturePath(c.pszName)
                                               : m_dir.Path() / c.pszName;
        EXPECT_FALSE(pItem->Load(file.string(), 100, 100)) << c.pszName;
        EXPECT_EQ(pItem->GetLoadResult(), c.nResult) << c.pszName;
        // The path is kept although the load failed, so the item can still say which file it
        // stands for.
        EXPECT_EQ(pItem->m_strPath, file.string()) << c.pszName;
    }
}
