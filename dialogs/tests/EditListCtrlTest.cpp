/*
 * Exercises editing inside the cells of a list: a click or EditSubItem() opens a drop-down on a
 * cell, and the way it closes decides whether the cell changes. A choice writes the cell and calls
 * the owner's callback, which the fixture records in m_told; Escape, or closing with nothing
 * selected, does neither. The drop-down disappears later than the edit ends, so the tests run the
 * event loop until it can no longer be found.
 */
#include "dialogs/EditListCtrl.h"

#include "dialogs/InplaceCombo.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

struct CEndEdit {
    int m_nRow;
    int m_nColumn;
    QString m_strText;
    bool operator==(const CEndEdit&) const = default;
};

// CQtAppFirst comes first among the bases, so it is constructed before the test base and before
// the list widget.
class EditList : public CQtAppFirst, public testing::Test {
protected:
    void SetUp() override {
        m_list.setColumnCount(3);
        m_list.SetChoiceRows(3);
        // Choices are set up per column. Column 0 is read-only and gets none.
        m_list.ChoiceRow(1) = {QStringLiteral("Use Default"), QStringLiteral("Standard"),
                               QStringLiteral("Felt")};
        m_list.ChoiceRow(2) = m_list.ChoiceRow(1);
        m_list.m_isReadOnly = [](int nColumn) { return nColumn == 0; };
        m_list.m_onEndEdit = [this](int nRow, int nColumn, const QString& strText) {
            m_told.push_back({nRow, nColumn, strText});
        };
        // "st" is a lower-case beginning of "Standard" and "Vinyl" begins no choice, which gives
        // the tests one cell with a preselection and one without.
        m_list.AddRow({QStringLiteral("red"), QStringLiteral("st"), QStringLiteral("Felt")});
        m_list.AddRow({QStringLiteral("blue"), QStringLiteral("Vinyl"), QStringLiteral("Felt")});
        m_list.resize(300, 200);
        m_list.show();
        // Clicks and cell rectangles need a window that is really on screen. If this fails, the
        // test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    // Null while no cell is being edited, which the tests use as the sign that the drop-down is
    // gone.
    CInplaceCombo* Combo() const { return FindControl<CInplaceCombo>(m_list, CInplaceCombo::kControlId); }
    QPoint CellCentre(int nRow, int nColumn) const {
        return m_list.visualRect(m_list.model()->index(nRow, nColumn)).center();
    }
    QString Cell(int nRow, int nColumn) const { return m_list.item(nRow, nColumn)->text(); }

    CEditListCtrl m_list;
    std::vector<CEndEdit> m_told;
};

} // namespace

TEST_F(EditList, AReadOnlyColumnSelectsTheRowWithoutADropDown) {
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(Combo(), nullptr);
    EXPECT_EQ(m_list.currentRow(), 1);
}

TEST_F(EditList, TheCellsTextPreselectsAndAChoiceSetsTheCellAndTellsTheOwner) {
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, CellCentre(0, 1));
    CInplaceCombo* pCombo = Combo();
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->currentText(), QStringLiteral("Standard"));
    EXPECT_EQ(pCombo->count(), 3);

    // Setting the index and closing the popup stand in for picking an entry. The cell and the
    // callback follow at once, the removal of the drop-down later.
    pCombo->setCurrentIndex(2);
    pCombo->hidePopup();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Felt"));
    EXPECT_EQ(m_told, (std::vector<CEndEdit>{{0, 1, QStringLiteral("Felt")}}));
    EXPECT_TRUE(PumpUntil([this] { return Combo() == nullptr; }));
}

TEST_F(EditList, EscapeKeepsTheCell) {
    CInplaceCombo* pCombo = m_list.EditSubItem(0, 2);
    ASSERT_NE(pCombo, nullptr);
    // The qualified call goes past CInplaceCombo's own hidePopup(), which would end the edit. The
    // popup shuts but the edit stays open for the key press.
    pCombo->QComboBox::hidePopup();
    // Moves the selection off "Felt", so Escape has a change to discard.
    pCombo->setCurrentIndex(0);
    QTest::keyClick(pCombo, Qt::Key_Escape);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Felt"));
    EXPECT_TRUE(m_told.empty());
    EXPECT_TRUE(PumpUntil([this] { return Combo() == nullptr; }));
}

TEST_F(EditList, ClosingWithoutAChoiceTellsNothingAndCloses) {
    CInplaceCombo* pCombo = m_list.EditSubItem(1, 1);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->currentIndex(), -1) << "\"Vinyl\" begins no choice";
    pCombo->hidePopup();
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Vinyl"));
    EXPECT_TRUE(PumpUntil([this] { return Combo() == nullptr; }));
}

TEST_F(EditList, AHalfHiddenCellScrollsToTheLeftEdge) {
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        m_list.setColumnWidth(nColumn, 200);
    // Lets the list update its scroll range for the new widths before the bar is moved.
    QApplication::processEvents();
    // Column 1 covers 200 to 400, so scrolling to 250 puts its left edge at -50. Starting the edit
    // scrolls back by those 50, to 200.
    m_list.horizontalScrollBar()->setValue(250);
    ASSERT_LT(m_list.visualRect(m_list.model()->index(0, 1)).left(), 0);
    CInplaceCombo* pCombo = m_list.EditSubItem(0, 1);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(m_list.visualRect(m_list.model()->index(0, 1)).left(), 0);
    EXPECT_EQ(pCombo->geometry().left(), 0);
    EXPECT_EQ(m_list.horizontalScrollBar()->value(), 200);
}

TEST_F(EditList, LosingTheFocusEndsTheEditWithTheSelectedEntry) {
    CInplaceCombo* pCombo = m_list.EditSubItem(0, 1);
    ASSERT_NE(pCombo, nullptr);
    pCombo->QComboBox::hidePopup(); // the list shut without a choice of its own
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(pCombo, &focusOut);
    // "Standard" was preselected from "st", so losing the focus replaces the cell's text even
    // though nobody picked an entry.
    EXPECT_EQ(m_told, (std::vector<CEndEdit>{{0, 1, QStringLiteral("Standard")}}));
    EXPECT_TRUE(PumpUntil([this] { return Combo() == nullptr; }));
}

TEST_F(EditList, RowsCarryCheckBoxes) {
    EXPECT_FALSE(m_list.GetCheck(0));
    m_list.SetCheck(0, true);
    EXPECT_TRUE(m_list.GetCheck(0));
    EXPECT_FALSE(m_list.GetCheck(1));
    // The check box belongs to the item in column 0 and stands for the whole row.
    EXPECT_TRUE(m_list.item(1, 0)->flags() & Qt::ItemIsUserCheckable);
}
