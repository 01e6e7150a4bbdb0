/*
 * Plots lines, rectangles and polylines into an in-memory sink and compares the bytes with plot
 * text written out by hand. Coordinates pass from the object through the page's scale and rotation
 * into one text that goes to the sink in a single write. The flags on page and object must be set
 * before Plot, because they decide whether the opening move is written and which way the outline
 * runs. Further tests cover objects that are not cut, long records and a sink that refuses the
 * bytes.
 */
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "platform/ByteSink.h"
#include "platform/MemoryByteSink.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// At this scale a coordinate of 10 plots as 200, so the expected texts in the table are whole
// numbers.
constexpr double kStepsPerMm = 20.0;

std::unique_ptr<CLineObject> Line(CPointD a, CPointD b) {
    auto p = std::make_unique<CLineObject>();
    p->m_ptStart = a;
    p->m_ptEnd = b;
    // Without this flag Plot succeeds but writes nothing, so each builder here sets it.
    p->m_bOutput = true;
    return p;
}

std::unique_ptr<CRectObject> Rect(CPointD a, CPointD c) {
    auto p = std::make_unique<CRectObject>();
    // The corners go round from a, first along x and then along y. The order matters, since the
    // expected text visits them in it: 0,0 then 200,0 then 200,100 then 0,100.
    p->m_ptCorner = {a, CPointD{c.x, a.y}, c, CPointD{a.x, c.y}};
    p->m_bOutput = true;
    return p;
}

std::unique_ptr<CPolylineObject> Polyline(std::vector<CPolyVertex> vertices, bool bClosed) {
    auto p = std::make_unique<CPolylineObject>();
    p->m_vertices = std::move(vertices);
    // Bit 0 of the flags closes the chain, which adds a segment from the last vertex back to the
    // first.
    p->m_nFlags = bClosed ? 1 : 0;
    p->m_bOutput = true;
    return p;
}

struct CPlotCase {
    const char* pszName;
    std::unique_ptr<CDrawObject> pObject;
    bool bReverse;
    bool bJoined;
    std::string_view expected;
};

// The end of each drawing record, written as \3 below.
TEST(PlotString, ObjectsWriteTheirRecords) {
    // In an arc record the first two numbers are the radius in steps and the last two the start
    // and end angle in tenths of a degree. A reversed rectangle still starts at its first corner,
    // while a reversed polyline starts at its last vertex. The escape \3 would swallow octal
    // digits after it, so a letter or bracket has to follow.
    CPlotCase cases[] = {
        {"line", Line({0, 0}, {10, 0}), false, false, "M0,0,D200,0\3"},
        {"line reversed", Line({0, 0}, {10, 0}), true, false, "M200,0,D0,0\3"},
        {"line joined", Line({0, 0}, {10, 0}), false, true, "D200,0\3"},
        {"line of no length", Line({1, 1}, {1, 1}), false, false, "M20,20,D20,20\3"},
        {"rectangle", Rect({0, 0}, {10, 5}), false, false, "M0,0,D200,0,200,100,0,100,0,0\3"},
        {"rectangle reversed", Rect({0, 0}, {10, 5}), true, false, "M0,0,D0,100,200,100,200,0,0,0\3"},
        {"rectangle joined", Rect({0, 0}, {10, 5}), false, true, "D200,0,200,100,0,100,0,0\3"},
        // The lower half of the circle of radius 1 about (1, 0), counter-clockwise from 180 to 360 degrees.
        {"half circle", Polyline({{0, 0, 1.0}, {2, 0, 0}}, false), false, false,
         "M0,0,]20,20,1800,3600\3D40,0\3"},
        {"half circle reversed", Polyline({{0, 0, 1.0}, {2, 0, 0}}, false), true, false,
         "M40,0,]20,20,3600,1800\3D0,0\3"},
        {"half circle joined", Polyline({{0, 0, 1.0}, {2, 0, 0}}, false), false, true,
         "]20,20,1800,3600\3D40,0\3"},
        // The upper half, clockwise from 180 down to 0 degrees.
        {"clockwise half circle", Polyline({{0, 0, -1.0}, {2, 0, 0}}, false), false, false,
         "M0,0,]20,20,1800,0\3D40,0\3"},
        {"closed triangle", Polyline({{0, 0}, {1, 0}, {1, 1}}, true), false, false,
         "M0,0,D20,0\3D20,20\3D0,0\3"},
        {"closed triangle reversed", Polyline({{0, 0}, {1, 0}, {1, 1}}, true), true, false,
         "M20,20,D20,0\3D0,0\3D20,20\3"},
        {"closing arc", Polyline({{0, 0}, {2, 0, -1.0}}, true), false, false,
         "M0,0,D40,0\3]20,20,3600,1800\3D0,0\3"},
        {"closing arc reversed", Polyline({{0, 0}, {2, 0, -1.0}}, true), true, false,
         "M40,0,D0,0\3]20,20,1800,3600\3D40,0\3"},
        {"arc between coinciding vertices", Polyline({{1, 1, 0.5}, {1, 1}}, false), false, false,
         "M20,20,]0,0,0,0\3D20,20\3"},
        {"single vertex", Polyline({{1, 1}}, false), false, false, "M20,20,"},
        {"single vertex closed", Polyline({{1, 1}}, true), false, false, "M20,20,D20,20\3"},
        {"no vertices", Polyline({}, true), false, false, ""},
    };
    for (CPlotCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDrawPage page;
        page.m_dScale = kStepsPerMm;
        page.m_bJoined = c.bJoined;
        c.pObject->m_bReverse = c.bReverse;
        CMemoryByteSink sink;
        EXPECT_TRUE(c.pObject->Plot(sink, page, -1));
        EXPECT_EQ(sink.GetBytes(), c.expected);
        // A chain without vertices succeeds with no write at all, not with an empty one.
        EXPECT_EQ(sink.GetWriteCount(), c.expected.empty() ? 0u : 1u) << "one write for the whole object";
    }
}

TEST(PlotString, ArcAnglesTurnWithThePage) {
    CDrawPage page;
    page.m_dScale = kStepsPerMm;
    page.m_nRotation = 90;
    CMemoryByteSink sink;
    // The start (0, 0) becomes (210, 0) and plots as 4200,0. The quarter turn adds 900 to both
    // angles, and the end angle of 4500 is not wrapped back below 3600.
    ASSERT_TRUE(Polyline({{0, 0, 1.0}, {2, 0, 0}}, false)->Plot(sink, page, -1));
    // (x, y) plots at (H - y, x) with H = 210.
    EXPECT_EQ(sink.GetBytes(), "M4200,0,]20,20,2700,4500\3D4200,40\3");
}

TEST(PlotString, ObjectsNotCutWriteNothing) {
    CDrawPage page;
    std::vector<std::unique_ptr<CDrawObject>> objects;
    objects.push_back(Line({0, 0}, {1, 1}));
    objects.push_back(Rect({0, 0}, {1, 1}));
    objects.push_back(Polyline({{0, 0}, {1, 1}}, false));
    for (const auto& p : objects) {
        // One sink takes both calls, so the count of zero covers the object with output off and
        // the deleted one with output on.
        CMemoryByteSink sink;
        p->m_bOutput = false;
        EXPECT_TRUE(p->Plot(sink, page, -1));
        p->m_bOutput = true;
        p->m_bDeleted = true;
        EXPECT_TRUE(p->Plot(sink, page, -1));
        EXPECT_EQ(sink.GetWriteCount(), 0u) << p->GetType();
    }
}

// A record far longer than the room a text starts with grows on the heap and still goes out whole,
// in one write, byte for byte what the point texts make.
TEST(PlotString, LongRecordIsWrittenWhole) {
    CDrawPage page;
    page.m_dScale = kStepsPerMm;
    for (const size_t nVertices : {size_t{40}, size_t{41}, size_t{700}, size_t{3001}}) {
        std::vector<CPolyVertex> vertices;
        for (size_t i = 0; i < nVertices; ++i)
            vertices.push_back(
                {static_cast<double>(i % 97) * 3.0625 - 40.0, static_cast<double>(i) * 0.0125, 0.0});
        std::string expected;
        std::string x;
        std::string y;
        // The page's own formatter makes the expected numbers, so this test is about how the
        // record is put together, not about how a number is written.
        page.FormatPlotPoint(vertices[0].Point(), x, y);
        expected += "M" + x + "," + y + ",";
        // The index runs one past the last vertex, and the modulo turns that step into the closing
        // line back to vertex 0.
        for (size_t i = 1; i <= nVertices; ++i) {
            page.FormatPlotPoint(vertices[i % nVertices].Point(), x, y);
            expected += "D" + x + "," + y + "\3";
        }
        CMemoryByteSink sink;
        ASSERT_TRUE(Polyline(vertices, true)->Plot(sink, page, -1));
        EXPECT_EQ(sink.GetWriteCount(), 1u) << nVertices;
        EXPECT_EQ(sink.GetBytes(), expected) << nVertices;
    }
}

class CFailingSink : public CByteSink {
public:
    bool Write(std::string_view) override { return false; }
};

TEST(PlotString, FailedWriteIsReported) {
    CDrawPage page;
    CFailingSink sink;
    // Nothing to write counts as success, so false has to mean that the sink refused the bytes.
    EXPECT_FALSE(Line({0, 0}, {1, 1})->Plot(sink, page, -1));
    EXPECT_FALSE(Rect({0, 0}, {1, 1})->Plot(sink, page, -1));
    EXPECT_FALSE(Polyline({{0, 0}, {1, 1}}, false)->Plot(sink, page, -1));
}

} // namespace
