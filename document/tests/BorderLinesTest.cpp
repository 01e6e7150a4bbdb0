/*
 * Checks the border geometry and the cutting order that AddTileBorderLines and AddBorderRect
 * produce. The tile function adds line objects to a page and chains of path points to a list,
 * where each point refers to its line by the index in the page's objects. The tests therefore read
 * both sides: the lines as rounded text, and the chains by following the pen from line to line.
 * The rectangle function adds one polyline to the page, whose vertices are compared exactly.
 */
#include "document/BorderLines.h"

#include "common/RectD.h"
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "output/PathList.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A line as "x0,y0>x1,y1" in tenths of a millimetre.
std::string LineText(const CDrawObject& object) {
    // The cast to a reference throws when the object is not a line, which fails the test. Rounding
    // to tenths hides floating-point noise: 109.9 mm becomes 1099.
    const auto& line = dynamic_cast<const CLineObject&>(object);
    const auto tenth = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 10))); };
    return tenth(line.m_ptStart.x) + "," + tenth(line.m_ptStart.y) + ">" + tenth(line.m_ptEnd.x) + "," +
           tenth(line.m_ptEnd.y);
}

TEST(BorderLines, ATileGetsALineWhereverItMeetsANeighbour) {
    struct Case {
        const char* pszName;
        CTilePosition tile;
        std::vector<std::string> lines; // lower, left, upper, right side, as they are drawn
    };
    const CRectD rect{10.0, 20.0, 110.0, 220.0};
    // A tile is given as column, row, number of columns and number of rows. Row 0 is the top one:
    // the corner tile {0, 0, 3, 3} has neighbours below and to the right, so it gets only its
    // lower and right lines. The upper and right lines lie 0.1 mm inside the rectangle, hence 1099
    // and 2199 for 110 and 220 mm.
    const std::vector<Case> cases{
        {"middle of 3x3",
         {1, 1, 3, 3},
         {"1099,200>100,200", "100,200>100,2199", "100,2199>1099,2199", "1099,2199>1099,200"}},
        {"corner of 3x3", {0, 0, 3, 3}, {"1099,200>100,200", "1099,2199>1099,200"}},
        {"opposite corner", {2, 2, 3, 3}, {"100,200>100,2199", "100,2199>1099,2199"}},
        {"single tile", {0, 0, 1, 1}, {}},
        {"middle of a row", {1, 0, 3, 1}, {"100,200>100,2199", "1099,2199>1099,200"}},
    };
    for (const Case& c : cases) {
        CDrawPage page;
        // With an object already at index 0 the border lines start at index 1, so indices in the
        // path list that ignored existing objects would show up.
        page.m_objects.push_back(std::make_unique<CLineObject>()); // the page's own object stays first
        CPathList list;
        AddTileBorderLines(list, page, rect, 7, c.tile);
        std::vector<std::string> lines;
        for (size_t i = 1; i < page.m_objects.size(); ++i) {
            lines.push_back(LineText(*page.m_objects[i]));
            EXPECT_TRUE(page.m_objects[i]->m_bOutput);
            EXPECT_EQ(page.m_objects[i]->m_nColorIndex, 7);
        }
        EXPECT_THAT(lines, ElementsAreArray(c.lines)) << c.pszName;
        // Every line is cut once; a line joined to the one before starts where that one ended.
        std::vector<int32_t> order;
        for (const CPointList& chain : list.m_chains) {
            CPointD ptPen;
            for (size_t j = 0; j < chain.m_points.size(); ++j) {
                const CPathPoint& point = chain.m_points[j];
                order.push_back(point.m_nObject);
                const auto& line =
                    dynamic_cast<const CLineObject&>(*page.m_objects[static_cast<size_t>(point.m_nObject)]);
                // A reversed point is cut from the line's end to its start, so the two ends change
                // places here and in the pen position below.
                const CPointD from = point.m_bReversed ? line.m_ptEnd : line.m_ptStart;
                // The first point of a chain has no predecessor to touch, so its pen position is
                // not compared.
                if (j != 0 && point.m_bJoined) {
                    EXPECT_DOUBLE_EQ(from.x, ptPen.x) << c.pszName;
                    EXPECT_DOUBLE_EQ(from.y, ptPen.y) << c.pszName;
                }
                ptPen = point.m_bReversed ? line.m_ptStart : line.m_ptEnd;
            }
        }
        // Sorting drops the cutting order, which is free; a line that is missing or cut twice
        // still makes the lists differ.
        std::ranges::sort(order);
        std::vector<int32_t> expected;
        for (size_t i = 1; i <= c.lines.size(); ++i)
            expected.push_back(static_cast<int32_t>(i));
        EXPECT_EQ(order, expected) << c.pszName;
    }
    // The middle tile's four sides are one closed run, cut without a lift.
    CDrawPage page;
    CPathList list;
    AddTileBorderLines(list, page, rect, 7, {1, 1, 3, 3});
    ASSERT_EQ(list.m_chains.size(), 1u);
    std::vector<int32_t> joined;
    // The first point starts the run and is not joined; the other three continue from the line
    // before.
    for (const CPathPoint& point : list.m_chains[0].m_points)
        joined.push_back(point.m_bJoined);
    EXPECT_THAT(joined, ElementsAre(0, 1, 1, 1));
}

TEST(BorderLines, ASideShorterThanAMillimetreIsNotCut) {
    CDrawPage page;
    CPathList list;
    // 1.05 mm wide: the upper and lower sides are 0.95 mm long; the left and right sides stay.
    AddTileBorderLines(list, page, {0.0, 0.0, 1.05, 50.0}, 7, {1, 1, 3, 3});
    std::vector<std::string> lines;
    for (const auto& pObject : page.m_objects)
        lines.push_back(LineText(*pObject));
    // The right side stands at 1.05 - 0.1 = 0.95 mm, which is 9.5 tenths and rounds to 10. The
    // page had no object of its own, so all its objects are border lines.
    EXPECT_THAT(lines, ElementsAre("0,0>0,499", "10,499>10,0"));
}

TEST(BorderLines, TheBorderRectangleIsClosedAndInsideTheUpperAndRightEdges) {
    CDrawPage page;
    ASSERT_TRUE(AddBorderRect(page, {10.0, 20.0, 110.0, 220.0}, 7));
    ASSERT_EQ(page.m_objects.size(), 1u);
    const auto& border = dynamic_cast<const CPolylineObject&>(*page.m_objects[0]);
    std::vector<std::pair<double, double>> vertices;
    for (const auto& vertex : border.m_vertices)
        vertices.emplace_back(vertex.x, vertex.y);
    // Written as the subtraction and not as 109.9, because the vertices are compared for exact
    // equality and the two doubles may differ in the last bit.
    const double x1 = 110.0 - 0.1;
    const double y1 = 220.0 - 0.1;
    // The first vertex is repeated as the fifth, which closes the outline.
    EXPECT_THAT(vertices, ElementsAre(std::pair{10.0, 20.0}, std::pair{10.0, y1}, std::pair{x1, y1},
                                      std::pair{x1, 20.0}, std::pair{10.0, 20.0}));
    EXPECT_TRUE(border.m_bOutput);
    EXPECT_EQ(border.m_nColorIndex, 7);
}

} // namespace
