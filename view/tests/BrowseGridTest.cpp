// The thumbnail grid and the preview pane: layout and scroll sizes, cells found by their geometry,
// the selection rules of clicks, double clicks, F5 and the folder hint, and what the preview shows.

#include "view/BrowseCommands.h"
#include "view/BrowseDoc4Template.h"
#include "view/BrowsePreView.h"
#include "view/tests/BrowseFixture.h"

#include <QEvent>
#include <set>

namespace {

// Counts the paints of a widget.
class CPaintCounter : public QObject {
public:
    // The filter sees the widget's events before the widget does, so nothing in the widget needs
    // to change to be counted.
    explicit CPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* pEvent) override {
        // The comparison adds 1 for a paint and 0 for anything else. Returning false lets the
        // event go on to the widget, which still paints itself.
        m_nPaints += pEvent->type() == QEvent::Paint;
        return false;
    }
    int m_nPaints = 0;
};

class BrowseGrid : public BrowseTest {
protected:
    // The base sets up first. The host then receives what the grid reports: the folder it shows
    // and the files it opens.
    void SetUp() override {
        BrowseTest::SetUp();
        m_grid.SetHost(&m_host);
    }
    // A folder of n designs, "00.zvd" and on.
    std::filesystem::path Designs(int n) {
        const std::filesystem::path folder = Folder("designs" + std::to_string(n));
        // The two digits come from 100 + i without its first character: 7 gives "107" and then
        // "07". The names thus sort in index order, but repeat from i = 100 on, so n must not
        // exceed 100.
        for (int i = 0; i < n; ++i)
            SaveLineDesign(folder / (std::to_string(100 + i).substr(1) + ".zvd"));
        return folder;
    }
    // Sizes the grid so that its client area is that wide.
    void SetClientWidth(int nWidth, int nHeight = 700) {
        // The frame takes its width on both sides, so it is added twice to leave the wanted client
        // area.
        m_grid.resize(nWidth + 2 * m_grid.frameWidth(), nHeight + 2 * m_grid.frameWidth());
        // The viewport may get its size later than the grid does, and the column count follows
        // from the viewport.
        ASSERT_TRUE(PumpUntil([&] { return m_grid.viewport()->width() == nWidth; }));
    }
    QPoint CellCentre(int nIndex) const {
        const CDeviceRect rc = m_doc.GetCellRect(nIndex, m_grid.m_nColumns);
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void Click(int nIndex, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, modifiers, CellCentre(nIndex));
    }
    // Reads the items' own flags, so that the document's count in m_nSelected can be checked
    // against them.
    std::set<int> Selected() const {
        std::set<int> selected;
        for (int i = 0; i < m_doc.GetItemCount(); ++i)
            if (m_doc.GetItem(i)->m_bSelected)
                selected.insert(i);
        return selected;
    }

    CFakeBrowseHost m_host;
};

} // namespace

// Cells of 128 by 153 stand 10 apart, a step of 138 by 163. Three columns and rows with one
// closing margin make 3 * 138 + 10 = 424 by 3 * 163 + 10 = 499. A page is one step, and a line a
// tenth of it, rounded down.
TEST_F(BrowseGrid, NineItemsInA430PixelPaneMakeThreeByThree) {
    SetClientWidth(430);
    LoadAndWait(Designs(9));
    EXPECT_EQ(m_grid.m_nColumns, 3);
    EXPECT_EQ(m_grid.m_nRows, 3);
    EXPECT_EQ(m_grid.GetTotalSize(), (CDeviceSize{424, 499}));
    EXPECT_EQ(m_grid.GetPageSize(), (CDeviceSize{138, 163}));
    EXPECT_EQ(m_grid.GetLineSize(), (CDeviceSize{13, 16}));
    // Item 4 in the middle cell, its margins to the left and above.
    EXPECT_EQ(m_doc.GetCellRect(4, 3), (CDeviceRect{148, 173, 276, 326}));
    const QImage grid = m_grid.viewport()->grab().toImage();
    // Two pixels inside the cell's top left corner. The two points after it lie in the margins
    // left of 148 and above 173.
    EXPECT_EQ(grid.pixelColor(150, 175), QColor(192, 192, 192));
    EXPECT_NE(grid.pixelColor(145, 175), QColor(192, 192, 192));
    EXPECT_NE(grid.pixelColor(150, 168), QColor(192, 192, 192));

    // The columns are the width divided by 138, rounded down, but at least 1: 100 gives 1, 275
    // gives 1, 276 gives 2. The closing margin is not counted, so at 276 the total of 286 is wider
    // than the pane. Rows round up: 9 items in 2 columns need 5.
    const struct {
        int nWidth;
        int nColumns;
        int nRows;
    } cases[] = {{100, 1, 9}, {275, 1, 9}, {276, 2, 5}, {600, 4, 3}};
    for (const auto& c : cases) {
        // High enough for nine rows, 9 * 163 + 10 = 1477, so no vertical scroll bar narrows the
        // client area.
        SetClientWidth(c.nWidth, 2000);
        EXPECT_EQ(m_grid.m_nColumns, c.nColumns) << c.nWidth;
        EXPECT_EQ(m_grid.m_nRows, c.nRows) << c.nWidth;
        EXPECT_EQ(m_grid.GetTotalSize(), (CDeviceSize{138 * c.nColumns + 10, 163 * c.nRows + 10}))
            << c.nWidth;
    }
}

TEST_F(BrowseGrid, NoItemsStillMakeOneRow) {
    SetClientWidth(430);
    LoadAndWait(Folder("empty"));
    // The row count stays at 1 without items, and the total height is one step and the margin, 163
    // + 10 = 173.
    EXPECT_EQ(m_grid.m_nRows, 1);
    EXPECT_EQ(m_grid.GetTotalSize(), (CDeviceSize{424, 173}));
}

TEST_F(BrowseGrid, ClicksInTheMarginsBeyondTheLastColumnAndBeforeTheLayoutChangeNothing) {
    SetClientWidth(430);
    LoadAndWait(Designs(9));
    // Never shown or resized, so it keeps the column count it was built with, although it shares
    // the document with a grid of three columns.
    CBrowseFileView fresh;
    EXPECT_EQ(fresh.m_nColumns, 1);
    fresh.AttachToDocument(m_doc);
    int nIndex = -1;
    // Before its first layout the fresh view takes one column: the second cell of the first row is
    // the first cell's right margin there.
    EXPECT_TRUE(fresh.HitTest(50, 50, nIndex));
    EXPECT_EQ(nIndex, 0);
    // In three columns x = 150 would be in the second cell, which starts at 148. In one column the
    // row ends at 138.
    EXPECT_FALSE(fresh.HitTest(150, 50, nIndex));

    // In turn: left of the first column, above the first row, between columns (138 to 148),
    // between rows (163 to 173), right of the third column, which ends at 414, and below the last
    // row, which ends at 489.
    for (const QPoint& pt : {QPoint(5, 50), QPoint(50, 5), QPoint(143, 100), QPoint(200, 168),
                             QPoint(420, 50), QPoint(50, 495)}) {
        QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, pt);
        // Item 0 was selected and focused by the load, and a click that hits no cell must not
        // clear that.
        EXPECT_EQ(Selected(), std::set<int>{0}) << pt.x() << ", " << pt.y();
        EXPECT_EQ(m_doc.m_nFocus, 0);
    }
}

TEST_F(BrowseGrid, ShiftAndCtrlClicksFollowTheGridsRules) {
    SetClientWidth(600);
    LoadAndWait(Designs(9));
    using Step = std::pair<int, Qt::KeyboardModifiers>;
    constexpr Qt::KeyboardModifiers plain{};
    // A range runs from the focus, which stays put. Ctrl moves the focus to the clicked item, even
    // to one it takes off: in the case of three, 2 has the focus but is not selected. If a single
    // item remains, the focus goes to that one, and the last selected item cannot be taken off.
    const struct {
        const char* pszName;
        std::vector<Step> clicks;
        std::set<int> selected;
        int nFocus;
    } cases[] = {
        {"shift from the focus", {{2, plain}, {5, Qt::ShiftModifier}}, {2, 3, 4, 5}, 2},
        {"shift backwards", {{5, plain}, {2, Qt::ShiftModifier}}, {2, 3, 4, 5}, 5},
        {"plain after shift", {{2, plain}, {5, Qt::ShiftModifier}, {7, plain}}, {7}, 7},
        {"plain on the focus of a range", {{2, plain}, {5, Qt::ShiftModifier}, {2, plain}}, {2}, 2},
        {"ctrl adds", {{1, plain}, {4, Qt::ControlModifier}}, {1, 4}, 4},
        {"ctrl takes one of two off",
         {{1, plain}, {4, Qt::ControlModifier}, {4, Qt::ControlModifier}},
         {1},
         1},
        {"ctrl on the focus alone", {{3, plain}, {3, Qt::ControlModifier}}, {3}, 3},
        {"ctrl takes one of three off",
         {{1, plain}, {2, Qt::ControlModifier}, {3, Qt::ControlModifier}, {2, Qt::ControlModifier}},
         {1, 3},
         2},
        {"shift and ctrl act as shift",
         {{6, plain}, {3, Qt::ShiftModifier | Qt::ControlModifier}},
         {3, 4, 5, 6},
         6},
        {"plain on the focus", {Step{0, plain}}, {0}, 0},
    };
    for (const auto& c : cases) {
        // A plain click brings the selection and the focus back to item 0, so the cases do not
        // depend on each other.
        Click(0);
        for (const auto& [nIndex, modifiers] : c.clicks)
            Click(nIndex, modifiers);
        EXPECT_EQ(Selected(), c.selected) << c.pszName;
        EXPECT_EQ(m_doc.m_nFocus, c.nFocus) << c.pszName;
        EXPECT_EQ(m_doc.m_nSelected, static_cast<int>(c.selected.size())) << c.pszName;
    }
}

TEST_F(BrowseGrid, InThePickerEveryClickIsPlain) {
    CBrowseDoc4Template picker;
    // The id stands for an extension; the six .zvd designs listed below show that it covers them.
    picker.m_extensionIds = {630};
    CBrowseFileView grid;
    grid.AttachToDocument(picker);
    grid.resize(600, 600);
    grid.show();
    picker.OnOpenDocument(Designs(6));
    ASSERT_TRUE(PumpUntil([&] { return !picker.IsBusy(); }));
    ASSERT_EQ(picker.GetItemCount(), 6);
    // Settles the column count before the cell rectangles are worked out for the clicks.
    grid.RecalcLayout();
    // The fixture's Click works on its own grid and document, so this picker needs one for itself.
    const auto click = [&](int nIndex, Qt::KeyboardModifiers modifiers) {
        const CDeviceRect rc = picker.GetCellRect(nIndex, grid.m_nColumns);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, QPoint(rc.left + 20, rc.top + 20));
    };
    // In the browser these modifiers would extend or add to the selection. Here the clicked item
    // ends up as the only one selected each time.
    for (const auto& [nIndex, modifiers] :
         std::vector<std::pair<int, Qt::KeyboardModifiers>>{{4, Qt::ShiftModifier},
                                                            {2, Qt::ControlModifier},
                                                            {5, Qt::ShiftModifier | Qt::ControlModifier}}) {
        click(nIndex, modifiers);
        EXPECT_EQ(picker.m_nSelected, 1) << nIndex;
        EXPECT_EQ(picker.m_nFocus, nIndex);
        EXPECT_TRUE(picker.GetItem(nIndex)->m_bSelected);
    }
}

TEST_F(BrowseGrid, ADoubleClickOpensEverySelectedItemInListOrder) {
    SetClientWidth(600);
    const std::filesystem::path folder = Designs(6);
    LoadAndWait(folder);
    EXPECT_EQ(m_host.m_strFolder, folder.string());
    // Selects the range 1 to 4. The double click then lands on item 2, inside it, and opens the
    // four in list order, not the clicked one first.
    Click(1);
    Click(4, Qt::ShiftModifier);
    const auto doubleClick = [&](const QPoint& pt) {
        // Built by hand so that no press comes before it. QTest::mouseDClick would send one, and
        // that could change the selection first.
        QMouseEvent event(QEvent::MouseButtonDblClick, pt, m_grid.viewport()->mapToGlobal(pt), Qt::LeftButton,
                          Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(m_grid.viewport(), &event);
    };
    doubleClick(CellCentre(2));
    EXPECT_EQ(m_host.m_opened, (std::vector<std::string>{"01.zvd", "02.zvd", "03.zvd", "04.zvd"}));
    // Not on a margin, nor while a scan runs.
    m_host.m_opened.clear();
    doubleClick({3, 3});
    LoadFolder(folder);
    // No events are processed between the start of the load and the double click, so the document
    // still counts as busy.
    ASSERT_TRUE(m_doc.IsBusy());
    doubleClick(CellCentre(0));
    EXPECT_TRUE(m_host.m_opened.empty());
}

TEST_F(BrowseGrid, F5WithoutAFolderOnlyRepaints) {
    CPaintCounter paints(*m_grid.viewport());
    // Lets paints that are already due go by, so that they are not taken for the answer to F5.
    QCoreApplication::processEvents();
    const int nBefore = paints.m_nPaints;
    // The command counts as handled even though there is no folder to scan.
    EXPECT_TRUE(m_grid.OnCmdMsg(ID_THUMBNAIL_CHANGE));
    EXPECT_FALSE(m_doc.IsBusy());
    EXPECT_FALSE(m_doc.IsScanning());
    // A repaint is queued and not done within the command, hence the wait.
    ASSERT_TRUE(PumpUntil([&] { return paints.m_nPaints > nBefore; }));
    EXPECT_EQ(m_doc.GetItemCount(), 0);
    EXPECT_TRUE(m_host.m_strFolder.empty());
}

TEST_F(BrowseGrid, ThePreviewShowsTheFocusItemAndTheFirstAfterF5) {
    CBrowsePreView preview;
    preview.resize(300, 200);
    preview.AttachToDocument(m_doc);
    preview.show();
    const std::filesystem::path folder = Folder("two");
    // The names put the drawing at index 0 and the design at index 1.
    std::filesystem::copy_file(BrowseFixturePath("wide.dxf"), folder / "a.dxf");
    SaveLineDesign(folder / "b.zvd", false, 0, 0, 200, 100);
    SetClientWidth(600);
    LoadAndWait(folder);
    const auto shown = [&] { return preview.viewport()->grab().toImage(); };
    // The pane follows the document when it paints, so m_nLastItem changes some time after the
    // load or the click.
    ASSERT_TRUE(PumpUntil([&] { return preview.m_nLastItem == 0; }));
    QCoreApplication::processEvents();
    const QImage first = shown();
    // The middle of the 300 by 200 pane. A pane without a picture would be silver there.
    EXPECT_NE(first.pixelColor(150, 100), QColor(192, 192, 192));

    Click(1);
    ASSERT_TRUE(PumpUntil([&] { return preview.m_nLastItem == 1; }));
    QCoreApplication::processEvents();
    EXPECT_NE(shown(), first);

    ASSERT_TRUE(m_grid.OnCmdMsg(ID_THUMBNAIL_CHANGE));
    ASSERT_TRUE(ScanEnds());
    // The index alone would not prove that the new scan's picture is up, so the pane is also
    // compared with the first one.
    ASSERT_TRUE(PumpUntil([&] { return preview.m_nLastItem == 0 && !m_doc.IsBusy() && shown() == first; }));
    // Item 1 had the focus before F5; the new scan puts it back on the first item.
    EXPECT_EQ(m_doc.m_nFocus, 0);
}
