/*
 * Drives a started viewer through its own controls and checks what the design grid then shows,
 * selects, files and deletes. Each test works on its own fixture, whose library offers five
 * designs: Heart, Heart.Big, LuckyStar, Star and STARS. Input goes in as clicks, keys and direct
 * drops; results are read back from the grid's items, the status panels and the database itself.
 * Answers to prompts and name dialogs are queued before the click that asks for them.
 */
#include "library-viewer/GridCells.h"
#include "library-viewer/ViewerTexts.h"
#include "library-viewer/window/ShapeCellDelegate.h"
#include "library-viewer/window/tests/ViewerFixture.h"
#include "platform/qt/QtPaths.h"

#include <QComboBox>
#include <QTabWidget>

namespace {

// Compared for equality both with an item's brush and with grabbed pixels, so a change of the
// grid's colours has to be made here too.
const QColor kSelected(0xB6, 0xCA, 0xEA);
const QColor kUnselected(0xFD, 0xFD, 0xFD);

// Reads the brush set on the item, not what is painted; the last test looks at the painted pixels.
// The item must exist, as it is dereferenced unchecked.
QColor Colour(const QTableWidgetItem* pItem) {
    return pItem->background().color();
}

// A started viewer with the user folder "Mine" that holds Star.
struct CWithFolder : CViewerFixture {
    CWithFolder() {
        // A constructor cannot use the fatal gtest assertions, so a failed start only leaves the
        // folder unmade.
        if (!Start())
            return;
        AnswerFolderNames({"Mine"});
        Click("btnAddFolder");
        // Files Star from outside the viewer. FolderID is looked up by name, so the test need not
        // know which number the new folder got.
        RunTool(
            {"sqlite3", m_library.Database().string(),
             "INSERT INTO Shape (FolderID, ShapeFile, ShapeName, ShapePath) SELECT FolderID, 'Star', 'Star', "
             "'/t' FROM Folder WHERE FolderName = 'Mine'"});
    }
};

} // namespace

TEST(VistrelGrid, SearchListsTheLiteralMatchesUnderSearchResults) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    auto* pSearch = viewer.Control<QLineEdit>("edtSearch");
    EXPECT_FALSE(viewer.Control<QPushButton>("btnSearch")->isEnabled());
    QTest::keyClicks(pSearch, "star");
    EXPECT_TRUE(viewer.Control<QPushButton>("btnSearch")->isEnabled());
    // Return in the search box has to do the same as the button, which the loop below uses.
    QTest::keyClick(pSearch, Qt::Key_Return);
    EXPECT_EQ(viewer.Tree().currentItem(), viewer.Tree().SearchResults());
    EXPECT_EQ(viewer.Control<QTabWidget>("pagerMain")->currentIndex(), 1);
    EXPECT_EQ(viewer.Control<QLabel>("lblFolderHint")->text().toStdString(), kSearchResultsHint);
    EXPECT_FALSE(viewer.Control<QPushButton>("btnAddFolder")->isEnabled());
    EXPECT_EQ(viewer.Panel(1), "3 images");
    // Matching ignores case and takes any part of a name: "star" finds three of the five designs
    // and leaves out Heart and Heart.Big.
    EXPECT_TRUE(viewer.Cell("LuckyStar") && viewer.Cell("STARS") && viewer.Cell("Star"));
    // Taken as a wildcard, "*" would list all five designs. As plain text neither string occurs in
    // a name, so both find nothing.
    for (const char* pszText : {"*", "../"}) {
        pSearch->setText(pszText);
        viewer.Click("btnSearch");
        EXPECT_EQ(viewer.Panel(1), "0 images") << pszText;
        EXPECT_EQ(viewer.Grid().item(0, 0), nullptr) << pszText;
    }
}

TEST(VistrelGrid, ShiftSelectsTheRangeAndControlUnselects) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    CDesignGrid& grid = viewer.Grid();
    // With four columns the five designs fill row 0 and the first cell of row 1, so (1, 0)
    // directly follows (0, 3).
    grid.setFixedWidth(4 * TableCellSize(kSmallThumbnail) + 24); // four columns: two rows of designs
    // Lets the resize take effect first: the grid is built anew for another column count, and
    // items fetched before that would be gone.
    QApplication::processEvents();
    ASSERT_EQ(grid.columnCount(), 4);
    viewer.ClickCell(grid.item(0, 3));
    viewer.ClickCell(grid.item(1, 0), Qt::ShiftModifier);
    // The range runs in reading order across the row's end: (0, 3) and (1, 0). A rectangle between
    // the two cells would take in whole rows.
    EXPECT_EQ(grid.Selection().Cells().size(), 2u);
    viewer.ClickCell(grid.item(0, 2));
    viewer.ClickCell(grid.item(1, 0), Qt::ShiftModifier);
    // The plain click dropped the old selection and set a new start, so the range is (0, 2), (0,
    // 3) and (1, 0).
    EXPECT_EQ(grid.Selection().Cells().size(), 3u);
    EXPECT_EQ(Colour(grid.item(0, 2)), kSelected);
    EXPECT_EQ(Colour(grid.item(0, 1)), kUnselected);
    // Control on a selected cell takes out that cell alone, leaving two of the three.
    viewer.ClickCell(grid.item(0, 3), Qt::ControlModifier);
    EXPECT_EQ(grid.Selection().Cells().size(), 2u);
    EXPECT_EQ(Colour(grid.item(0, 3)), kUnselected);
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    // Five, not eight: the three cells of the second row that hold no design are not selected.
    EXPECT_EQ(grid.Selection().Cells().size(), 5u);
}

TEST(VistrelGrid, AMediumTableFillsSixHundredPixelsWithSixColumns) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    viewer.Control<QComboBox>("cmbImageSize")->setCurrentIndex(1);
    viewer.Grid().setFixedWidth(600);
    QApplication::processEvents();
    // Six columns of 96 pixels take 576 of the 600; a seventh would need 672.
    EXPECT_EQ(viewer.Grid().columnCount(), 6);
    EXPECT_EQ(viewer.Grid().columnWidth(5), 96);
    EXPECT_EQ(viewer.Grid().rowHeight(0), 96);
    EXPECT_EQ(GetCellName(viewer.Grid().item(0, 0)->text().toStdString()), "Heart");
    EXPECT_NE(viewer.Grid().item(0, 0)->text().toStdString().find("size=\"8\""), std::string::npos);
    // The List View gives each design a row of its own, hence five rows for five designs, and its
    // cell text is the bare name without markup.
    viewer.Control<QComboBox>("cmbImageView")->setCurrentIndex(1);
    EXPECT_EQ(viewer.Grid().columnCount(), 3);
    EXPECT_EQ(viewer.Grid().rowCount(), 5);
    EXPECT_EQ(viewer.Grid().item(1, 0)->text(), "Heart.Big");
}

TEST(VistrelGrid, FilingAddsWhatTheFolderLacksAndReportsTheCopies) {
    CWithFolder viewer;
    ASSERT_TRUE(viewer.m_pWindow);
    viewer.Select(kMyDigitalDesigns);
    viewer.ClickCell(viewer.Cell("Star"));
    viewer.ClickCell(viewer.Cell("Heart.Big"), Qt::ControlModifier);
    viewer.ClickCell(viewer.Cell("LuckyStar"), Qt::ControlModifier);
    viewer.m_pWindow->DropDesigns(viewer.Node("Mine"));
    // The message counts all three dropped designs, though Star was already in the folder; the
    // query below shows that it did not get a second row.
    EXPECT_EQ(viewer.Panel(2), "3 images copied");
    EXPECT_TRUE(viewer.Grid().Selection().Cells().empty());
    EXPECT_EQ(viewer.Query("SELECT ShapeFile FROM Shape ORDER BY ShapeName"), "Heart.Big\nLuckyStar\nStar\n");
    viewer.Select("Mine");
    EXPECT_EQ(viewer.Panel(1), "3 images");
    // Dropping on a root files nothing.
    viewer.ClickCell(viewer.Cell("Star"));
    // The folder still holds three rows afterwards, and no fourth row appears under the root.
    viewer.m_pWindow->DropDesigns(viewer.Tree().MyDigitalDesigns());
    EXPECT_EQ(viewer.Query("SELECT COUNT(*) FROM Shape"), "3\n");
}

TEST(VistrelGrid, DeletingAsksAboutOneShapeOrSeveralAndUnfilesThem) {
    CWithFolder viewer;
    ASSERT_TRUE(viewer.m_pWindow);
    RunTool({"sqlite3", viewer.m_library.Database().string(),
             "INSERT INTO Shape (FolderID, ShapeFile, ShapeName, ShapePath) SELECT FolderID, n, n, '/t' FROM "
             "Folder, "
             "(SELECT 'Heart' AS n UNION SELECT 'STARS') WHERE FolderName = 'Mine'"});
    viewer.Select("Mine");
    ASSERT_EQ(viewer.Panel(1), "3 images");
    viewer.ClickCell(viewer.Cell("Star"));
    EXPECT_TRUE(viewer.Control<QPushButton>("btnDeleteShape")->isEnabled());
    // After No the selection has to stay, because the Control click below adds Heart to Star to
    // make the two shapes of the second question.
    viewer.m_prompter.QueueAnswer(IDNO);
    viewer.Click("btnDeleteShape");
    viewer.ClickCell(viewer.Cell("Heart"), Qt::ControlModifier);
    viewer.m_prompter.QueueAnswer(IDYES);
    viewer.Click("btnDeleteShape");
    EXPECT_EQ(viewer.PromptTexts(),
              (std::vector<std::string>{DeleteShapesQuestion(1), DeleteShapesQuestion(2)}));
    EXPECT_NE(viewer.PromptTexts()[0].find("detete 1 shape."), std::string::npos);
    EXPECT_NE(viewer.PromptTexts()[1].find("detete 2 shapes.\r\rThis will not remove the shapes from"),
              std::string::npos);
    // Star and Heart are unfiled and the unselected STARS stays.
    EXPECT_EQ(viewer.Query("SELECT ShapeFile FROM Shape"), "STARS\n");
    EXPECT_EQ(viewer.Panel(1), "1 image");
}

TEST(VistrelGrid, ADesignWithoutAThumbnailShowsTheDefaultOneAndWithoutBothTellsOnce) {
    CViewerFixture viewer;
    const std::filesystem::path thumbnails = viewer.m_library.Install() / "Vistrel" / "Thumbnail";
    ASSERT_TRUE(viewer.Start());
    const auto picture = [&](const char* pszName) {
        return viewer.Cell(pszName)->data(kThumbnailRole).toString();
    };
    EXPECT_EQ(picture("Star"), QStringFromPath(thumbnails / "Star.gif"));
    // LuckyStar has no picture of its own in the fixture, so it shows which fallback is used.
    EXPECT_EQ(picture("LuckyStar"), QStringFromPath(thumbnails / "default.gif"));
    // Removed only after the start, so that the first fill could still find the default picture.
    std::filesystem::remove(thumbnails / "default.gif");
    viewer.m_prompter.QueueAnswer(IDOK);
    // Leaving and returning twice fills the grid twice without the default picture. One answer is
    // queued and one prompt expected, so the second fill must stay silent.
    viewer.Select(kSearchResults);
    viewer.Select(kMyDigitalDesigns);
    viewer.Select(kSearchResults);
    viewer.Select(kMyDigitalDesigns);
    EXPECT_EQ(viewer.Panel(1), "5 images");
    EXPECT_EQ(picture("LuckyStar"), "");
    EXPECT_EQ(picture("Star"), QStringFromPath(thumbnails / "Star.gif"));
    ASSERT_EQ(viewer.m_prompter.Shown().size(), 1u);
    EXPECT_EQ(viewer.m_prompter.Shown()[0].m_strCaption, "Information");
}

TEST(VistrelGrid, ACellShowsItsThumbnailItsNameAndItsSelection) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    QTableWidgetItem* pStar = viewer.Cell("Star");
    viewer.ClickCell(pStar);
    const QRect cell = viewer.Grid().visualItemRect(pStar);
    const QImage shot = viewer.Grid().viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(cell.center().x(), cell.top() + 20)), QColor(0x20, 0x40, 0xC0));
    // One pixel inside the lower left corner lies beside both picture and caption, so it shows the
    // plain cell background.
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 1, cell.bottom() - 1)), kSelected);
    const QRect other = viewer.Grid().visualItemRect(viewer.Cell("Heart"));
    EXPECT_EQ(QColor(shot.pixel(other.left() + 1, other.bottom() - 1)), kUnselected);
    // The caption's name is written below the picture: some of its pixels are dark.
    int nDark = 0;
    // Only the lowest quarter is scanned, because the picture's blue has a grey value of 73 and
    // would count as dark itself. The selected background comes to 200, well above the limit of
    // 100.
    for (int y = cell.top() + cell.height() * 3 / 4; y < cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)
            nDark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(nDark, 10);
}
