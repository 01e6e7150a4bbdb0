/*
 * Checks that the colour rows of the cut settings stay in step with the pen colours on a page.
 * RebuildColorConditions makes one row per colour in order of first appearance, keeps the settings
 * of rows that survive, and writes the row number into the objects that can be cut.
 * RegisterObjectColor does this for a single new object without a rebuild. Rows are addressed by
 * position, so dropping one renumbers those behind it and their objects.
 */
#include "document/ColorConditions.h"

#include "document/tests/DocTestObjects.h"
#include "model/DrawObject.h"
#include "output/CutLineSettings.h"

#include <gtest/gtest.h>

namespace {

// Red is in the low byte and blue in the high one: 0x0000FF gives the row name RGB(255,   0,   0),
// with the numbers padded to three places.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr int kModel = 104;

class ColorConditionsTest : public ::testing::Test {
protected:
    // Every object that can be cut names the row of its own pen colour, and every row's index is
    // its position.
    void ExpectIndicesNameTheirRows() const {
        const std::vector<CCutLine>& rows = m_cutLines.m_colorRows;
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].m_nIndex, static_cast<int32_t>(i));
        for (const auto& pObject : m_page.m_objects) {
            // An object that isn't cut has the index 256, which names no row here, so it is left
            // out before the range checks. The two ASSERTs come before the lookup because
            // operator[] doesn't check the index.
            if (!pObject->CanBeCut())
                continue;
            ASSERT_GE(pObject->m_nColorIndex, 0);
            ASSERT_LT(static_cast<size_t>(pObject->m_nColorIndex), rows.size());
            EXPECT_EQ(rows[pObject->m_nColorIndex].m_crColor, pObject->m_crPen);
        }
    }
    std::vector<uint32_t> RowColors() const {
        std::vector<uint32_t> colors;
        for (const CCutLine& row : m_cutLines.m_colorRows)
            colors.push_back(row.m_crColor);
        return colors;
    }

    CDrawPage m_page;
    CCutLineSettings m_cutLines;
};

} // namespace

TEST_F(ColorConditionsTest, ObjectsOfOneColourShareARow) {
    AddLine(m_page, 0, kRed);
    AddLine(m_page, 10, kGreen);
    AddLine(m_page, 20, kRed);
    RebuildColorConditions(m_cutLines, m_page, kModel);
    EXPECT_EQ(RowColors(), (std::vector<uint32_t>{kRed, kGreen}));
    EXPECT_EQ(m_page.m_objects[0]->m_nColorIndex, 0);
    EXPECT_EQ(m_page.m_objects[1]->m_nColorIndex, 1);
    EXPECT_EQ(m_page.m_objects[2]->m_nColorIndex, 0);

    const CCutLine& red = m_cutLines.m_colorRows[0];
    EXPECT_EQ(red.m_strName, "RGB(255,   0,   0)");
    EXPECT_EQ(red.m_bEnabled, 1);
    EXPECT_EQ(red.m_conditions, std::vector<std::string>{"Default.zcf"});
    EXPECT_EQ(red.m_nLineKind, kModel);
    EXPECT_EQ(m_cutLines.m_colorRows[1].m_strName, "RGB(  0, 255,   0)");
}

TEST_F(ColorConditionsTest, AColourThatDisappearsLosesItsRowAndTheOthersFollowTheirs) {
    AddLine(m_page, 0, kRed);
    AddLine(m_page, 10, kGreen);
    AddLine(m_page, 20, kBlue);
    RebuildColorConditions(m_cutLines, m_page, kModel);
    m_cutLines.m_colorRows[2].m_bEnabled = 0; // the user's choice for blue must stay with blue

    // Without red, blue moves from row 2 to row 1 and from object 2 to object 1. Its m_bEnabled of
    // 0 must move along; a row made afresh would start at 1.
    m_page.m_objects.erase(m_page.m_objects.begin());
    RebuildColorConditions(m_cutLines, m_page, kModel);
    EXPECT_EQ(RowColors(), (std::vector<uint32_t>{kGreen, kBlue}));
    ExpectIndicesNameTheirRows();
    EXPECT_EQ(m_cutLines.m_colorRows[m_page.m_objects[1]->m_nColorIndex].m_bEnabled, 0);
}

TEST_F(ColorConditionsTest, ObjectsWithoutALineGetNoRow) {
    AddLine(m_page, 0, kRed).m_nLineStyle = CDrawObject::lsNull;
    CLineObject& green = AddLine(m_page, 10, kGreen);
    RebuildColorConditions(m_cutLines, m_page, kModel);
    EXPECT_EQ(RowColors(), std::vector<uint32_t>{kGreen});
    // The index 256 marks an object that has no row.
    EXPECT_EQ(m_page.m_objects[0]->m_nColorIndex, 256);
    EXPECT_EQ(green.m_nColorIndex, 0);

    // A row whose colour only an uncut object has goes at the next rebuild.
    green.m_nLineStyle = CDrawObject::lsNull;
    RebuildColorConditions(m_cutLines, m_page, kModel);
    EXPECT_TRUE(m_cutLines.m_colorRows.empty());
}

TEST_F(ColorConditionsTest, RegisteringAPlacedObjectReusesOrAppends) {
    AddLine(m_page, 0, kRed);
    RebuildColorConditions(m_cutLines, m_page, kModel);
    CLineObject& red = AddLine(m_page, 10, kRed);
    CLineObject& blue = AddLine(m_page, 20, kBlue);
    // Red finds row 0 and blue is appended as row 1. Both references are still good after the
    // second AddLine because the page holds its objects by pointer.
    RegisterObjectColor(m_cutLines, red, kModel);
    RegisterObjectColor(m_cutLines, blue, kModel);
    EXPECT_EQ(RowColors(), (std::vector<uint32_t>{kRed, kBlue}));
    ExpectIndicesNameTheirRows();
}
