#include "output/CutPathBuilder.h"

#include "model/ArcObject.h"
#include "model/CircleObject.h"
#include "model/DrawPage.h"
#include "model/EllipseObject.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "model/SplineObject.h"
#include "model/TextObject.h"
#include "output/CutPathFeeder.h"
#include "output/JobSettings.h"
#include "platform/ProgressSink.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

class CCountingProgress : public CProgressSink {
public:
    void Pump() override {}
    void Begin(std::string_view text, int upper) override {
        m_strText = text;
        m_nUpper = upper;
    }
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void OffsetPos(int delta) override { m_nPos += delta; }
    void End() override { m_bEnded = true; }

    std::string m_strText;
    int m_nUpper = -1;
    int m_nPos = 0;
    bool m_bEnded = false;
};

// The path list as text: chains separated by " | ", each point as its object, ".contour" for a
// contour, "r" when reversed and "j" when joined.
std::string Shown(const CPathList& paths) {
    std::string text;
    for (const CPointList& chain : paths.m_chains) {
        text += text.empty() ? "" : " |";
        for (const CPathPoint& point : chain.m_points) {
            text += (text.empty() ? "" : " ") + std::to_string(point.m_nObject);
            text += point.m_nContour >= 0 ? "." + std::to_string(point.m_nContour) : "";
            text += point.m_bReversed ? "r" : "";
            text += point.m_bJoined ? "j" : "";
        }
    }
    return text;
}

// Model 101 at 20 steps per millimetre. Colour row 0 cuts solid (condition 2), row 1 dashed
// (condition 1); row 2 is not cut in any pass.
class CutPathBuilderTest : public ::testing::Test {
protected:
    CutPathBuilderTest() {
        m_job.m_cutLines.m_colorRows = {Row(0, true, 0), Row(1, true, 1), Row(2, false, 0)};
    }

    static CCutLine Row(int32_t nIndex, bool bEnabled, int32_t nLineKind) {
        CCutLine row;
        row.m_nIndex = nIndex;
        row.m_bEnabled = bEnabled;
        row.m_nLineKind = nLineKind;
        row.m_conditions = {"Default"};
        return row;
    }

    template <typename T> T& Add(std::unique_ptr<T> pObject, int32_t nColor = 0) {
        T& object = *pObject;
        object.m_bOutput = true;
        object.m_nColorIndex = nColor;
        m_page.m_objects.push_back(std::move(pObject));
        return object;
    }
    CLineObject& Line(CPointD a, CPointD b, int32_t nColor = 0) {
        auto pLine = std::make_unique<CLineObject>();
        pLine->m_ptStart = a;
        pLine->m_ptEnd = b;
        return Add(std::move(pLine), nColor);
    }
    CRectObject& Square(double x, double y, double dSide, int32_t nColor = 0) {
        auto pRect = std::make_unique<CRectObject>();
        pRect->m_ptCorner = {CPointD{x, y}, {x + dSide, y}, {x + dSide, y + dSide}, {x, y + dSide}};
        return Add(std::move(pRect), nColor);
    }
    CPolylineObject& Polyline(const std::vector<CPointD>& points, bool bClosed) {
        auto pPolyline = std::make_unique<CPolylineObject>();
        for (const CPointD& pt : points) {
            pPolyline->m_vertices.push_back({pt.x, pt.y});
        }
        pPolyline->m_nFlags = bClosed ? 1 : 0;
        return Add(std::move(pPolyline));
    }
    CTextObject& Text(std::string_view text, bool bOutline) {
        auto pText = std::make_unique<CTextObject>();
        pText->m_dWidth = 20.0;
        pText->m_dHeight = 20.0;
        pText->m_dWidthFactor = 1.0;
        pText->SetFaceName("DejaVu Sans");
        pText->SetText(text);
        pText->m_ptInsert = {20.0, 30.0};
        pText->m_bOutline = bOutline;
        CTextObject& object = Add(std::move(pText));
        if (!text.empty()) {
            EXPECT_TRUE(object.MeasureText());
        }
        object.LayoutGlyphs();
        return object;
    }

    std::string Build(bool bSortNoneDisable = false) {
        m_progress = CCountingProgress();
        EXPECT_TRUE(BuildCutPathList(m_page, m_job, {101, 50, bSortNoneDisable}, m_progress));
        return Shown(m_job.m_paths);
    }
    std::string Build(int32_t nMode, int32_t nLevel) {
        m_job.m_cutOrder.m_nCutOrderMode = nMode;
        m_job.m_cutOrder.m_nOptimizeLevel = nLevel;
        return Build();
    }

    CDrawPage m_page;
    CJobSettings m_job;
    CCountingProgress m_progress;
};

} // namespace

TEST(CutPathSettings, DirectionAndFlagsFollowTheOutputSettings) {
    struct DirectionCase {
        int nRotation;
        int nModel;
        bool bLandscape;
        int nDirection;
    };
    const DirectionCase directions[] = {
        {0, 101, true, 0},    {0, 101, false, 3},   {90, 101, false, 0},
        {180, 205, false, 1}, {270, 201, false, 2}, {90, 1, false, 1},
        {180, 1, true, 2},    {270, 502, false, 3}, {45, 1, true, 0},
    };
    for (const DirectionCase& c : directions) {
        EXPECT_EQ(CutOrderDirection(c.nRotation, c.nModel, c.bLandscape), c.nDirection)
            << c.nRotation << " " << c.nModel << " " << c.bLandscape;
    }
    const std::pair<int, int> flags[] = {{-5, 2}, {0, 2}, {30, 2}, {31, 0}, {70, 0}, {71, 1}, {100, 1}};
    for (const auto& [nLevel, nFlags] : flags) {
        EXPECT_EQ(CutOrderFlags(nLevel), nFlags) << nLevel;
    }
}

TEST_F(CutPathBuilderTest, SortingDisabledKeepsPageOrderOfTheOutputObjects) {
    Square(250, 150, 10);
    Line({0, 0}, {10, 0}).m_bDeleted = true;
    Line({0, 0}, {10, 0}).m_bOutput = false;
    Line({0, 0}, {10, 10});
    CTextObject& painted = Text("A", false);
    painted.m_bOutput = true;
    m_job.m_cutOrder.m_nCutOrderMode = 3;
    EXPECT_EQ(Build(true), "0 | 3");
    // A text that is not an outline is never cut.
    EXPECT_FALSE(painted.m_bOutput);
    EXPECT_EQ(m_progress.m_strText, "Sorting");
    EXPECT_EQ(m_progress.m_nUpper, 8);
    EXPECT_TRUE(m_progress.m_bEnded);
    // Sorted, the line at the start corner comes first.
    EXPECT_EQ(Build(false), "3 | 0");
}

TEST_F(CutPathBuilderTest, NoCuttingPassLeavesNoChainsButKeepsTheExtraPoints) {
    Square(0, 0, 10);
    m_job.m_paths.m_chains = {CPointList{{{0, -1, 0, 0}}}};
    m_job.m_paths.m_extraPoints.m_points = {{7, -1, 1, 0}};
    m_job.m_cutLines.m_colorRows.clear();
    EXPECT_EQ(Build(), "");
    ASSERT_EQ(m_job.m_paths.m_extraPoints.m_points.size(), 1u);
    EXPECT_EQ(m_job.m_paths.m_extraPoints.m_points[0].m_nObject, 7);
}

TEST_F(CutPathBuilderTest, OrderModesAndLevels) {
    // Square 0 cuts solid (condition 2) at the start corner, square 1 dashed (condition 1) away from it.
    Square(0, 0, 10, 0).m_nLayerIndex = 1;
    Square(200, 150, 10, 1).m_nLayerIndex = 0;
    m_job.m_cutLines.m_layerRows = {Row(0, true, 0), Row(1, true, 0)};
    struct Case {
        const char* what;
        int32_t nMode;
        int32_t nLevel;
        const char* expected;
    };
    const Case cases[] = {
        {"by condition, directional", 0, 0, "1 | 0"},
        {"by condition, plain nearest", 0, 71, "1 | 0"},
        {"by condition, collection order", 0, 50, "0 | 1"},
        {"one key, nearest first", 3, 0, "0 | 1"},
        {"a run per layer row", 1, 0, "1 | 0"},
        {"a run per colour row", 2, 0, "0 | 1"},
        {"unknown mode", 7, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Build(c.nMode, c.nLevel), c.expected) << c.what;
    }
    // The unset mode orders by condition and is stored so.
    EXPECT_EQ(Build(255, 0), "1 | 0");
    EXPECT_EQ(m_job.m_cutOrder.m_nCutOrderMode, 0);
}

TEST_F(CutPathBuilderTest, ObjectsWithoutAFirstPassConditionAreStillCutLast) {
    Square(0, 0, 10, 2);   // its row is not cut: condition -1
    Square(100, 0, 10, 0); // condition 2
    Square(200, 0, 10, 9); // no row: the default condition 1
    EXPECT_EQ(Build(0, 0), "2 | 1 | 0");
}

TEST_F(CutPathBuilderTest, ClosedOutlinesAreEnteredOnlyAtTheirStart) {
    // The same four vertices, starting at the far corner: the open polyline is entered at its
    // nearer end, the closed one (five points fed) only at its first point.
    const std::vector<CPointD> points{{100, 100}, {100, 0}, {0, 0}, {0, 100}};
    Polyline(points, false);
    EXPECT_EQ(Build(0, 0), "0r");
    m_page.m_objects.clear();
    Polyline(points, true);
    EXPECT_EQ(Build(0, 0), "0");
}

TEST_F(CutPathBuilderTest, AnArcAcrossZeroDegreesIsFedCounterClockwise) {
    // From 350 to 10 degrees the arc is short and holds nothing; fed the long way round its box
    // would hold the square at its centre, which would then come first.
    auto pArc = std::make_unique<CArcObject>();
    pArc->m_ptCenter = {100, 100};
    pArc->m_dRadius = 50;
    pArc->m_dStartAngle = 350;
    pArc->m_dEndAngle = 10;
    Add(std::move(pArc));
    Square(95, 95, 10);
    // Plain nearest from the top right corner of the work.
    m_job.m_output.m_nOutputRotation = 180;
    EXPECT_EQ(Build(0, 71), "0r | 1");
}

TEST_F(CutPathBuilderTest, AnEllipticArcEndsAtThePolarAngleOfItsParameter) {
    // Axes 50 and 25 mm, from parameter 0 to 45 degrees: the polar end angle is 26.6 degrees, so
    // the arc ends at (135.3, 117.65) mm, where the line then continues without a lift.
    auto pEllipse = std::make_unique<CEllipseObject>();
    pEllipse->m_ptCenter = {100, 100};
    pEllipse->m_ptAxis = {50, 0};
    pEllipse->m_dRatio = 0.5;
    pEllipse->m_dStartParam = 0;
    pEllipse->m_dEndParam = std::numbers::pi / 4;
    Add(std::move(pEllipse));
    Line({135.3, 117.65}, {300, 200});
    m_job.m_cutOrder.m_nJoinDistance1 = 0;
    m_job.m_cutOrder.m_nJoinDistance2 = 0;
    EXPECT_EQ(Build(0, 50), "0 1j");
}

TEST_F(CutPathBuilderTest, EveryKindOfOutlineIsCut) {
    Line({0, 0}, {10, 0});
    Polyline({{20, 0}, {30, 0}, {30, 10}}, false);
    auto pArc = std::make_unique<CArcObject>();
    pArc->m_ptCenter = {50, 50};
    pArc->m_dRadius = 5;
    pArc->m_dStartAngle = 0;
    pArc->m_dEndAngle = 90;
    Add(std::move(pArc));
    auto pCircle = std::make_unique<CCircleObject>();
    pCircle->m_ptCenter = {80, 50};
    pCircle->m_dRadius = 5;
    Add(std::move(pCircle));
    auto pEllipse = std::make_unique<CEllipseObject>();
    pEllipse->m_ptCenter = {110, 50};
    pEllipse->m_ptAxis = {8, 3};
    pEllipse->m_dRatio = 0.5;
    Add(std::move(pEllipse));
    auto pSpline = std::make_unique<CSplineObject>();
    for (const CPointD& pt : {CPointD{140, 40}, {150, 60}, {160, 40}, {170, 60}}) {
        CSplineNode node;
        node = pt;
        pSpline->m_controlPoints.push_back(node);
    }
    Add(std::move(pSpline));
    Square(200, 100, 10);
    auto pRoundRect = std::make_unique<CRoundRectObject>();
    pRoundRect->m_ptCorner = {CPointD{230, 100}, {250, 100}, {250, 120}, {230, 120}};
    Add(std::move(pRoundRect));
    ASSERT_EQ(CountCutPaths(m_page), 8u);
    // In collection order, each object its own chain.
    EXPECT_EQ(Build(0, 50), "0 | 1 | 2 | 3 | 4 | 5 | 6 | 7");
}

TEST_F(CutPathBuilderTest, TextContoursAreCutOneByOneAndTagsLastForEveryObject) {
    // An outline text without contours feeds nothing but takes a tag; each contour of the "O"
    // (the inner one first in its glyph) is cut on its own, and the line after it keeps its tag.
    Text("", true);
    CTextObject& text = Text("O", true);
    Line({200, 0}, {210, 0});
    ASSERT_EQ(CountCutPaths(m_page), 3u);
    ASSERT_EQ(text.GetContourSizes().size(), 2u);
    EXPECT_EQ(Build(0, 0), "1.0 | 1.1 | 2");
}

TEST_F(CutPathBuilderTest, AnObjectTheOptimiserCannotStoreBringsPageOrder) {
    Square(200, 150, 10);
    // A spline of one control point is no primitive the optimiser takes.
    auto pSpline = std::make_unique<CSplineObject>();
    CSplineNode node;
    node = CPointD{100, 100};
    pSpline->m_controlPoints.push_back(node);
    Add(std::move(pSpline));
    Square(0, 0, 10);
    EXPECT_EQ(Build(0, 0), "0 | 1 | 2");
}

TEST(CutPathFeeder, PointsAreCountedFromANegativePageMinimum) {
    CDrawPage page;
    page.m_ptExtMin = {-10.0, 5.0};
    const CPointD pt = OffsetToPagePositive(page, {2.0, 7.0}, 20.0);
    EXPECT_DOUBLE_EQ(pt.x, 240.0);
    EXPECT_DOUBLE_EQ(pt.y, 140.0);
}
