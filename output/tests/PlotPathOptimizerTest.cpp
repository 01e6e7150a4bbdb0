#include "output/PlotPathOptimizer.h"

#include "output/StepBox.h"
#include "output/TravelDistance.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Points = std::vector<CStepPoint>;

// Feeds shapes, one tag per object, and shows the walk of the ordered chains as text: chains
// separated by " | ", each path as its object number with "r" when reversed and "j" when joined.
class CFeeder {
public:
    explicit CFeeder(int32_t nDistance1 = 0, int32_t nDistance2 = 0, size_t nTags = 16) {
        EXPECT_EQ(m_optimizer.Init(nTags, nDistance1, nDistance2), CPlotPathOptimizer::rOk);
    }

    const CPathTag* Tag(int nObject) {
        CPathTag* pTag = m_optimizer.GetTag(static_cast<size_t>(nObject));
        pTag->nObject = nObject;
        return pTag;
    }
    // A pen-up move to the first point and one line run through the others.
    CFeeder& Run(int nObject, const Points& points, uint8_t nKey = 0) {
        const CPathTag* pTag = Tag(nObject);
        m_optimizer.MoveTo(nKey, points.front(), pTag);
        for (size_t i = 1; i < points.size(); ++i) {
            m_optimizer.LineTo(nKey, points[i], pTag);
        }
        return *this;
    }
    // A closed square run from its corner (x, y), counter-clockwise.
    CFeeder& Square(int nObject, int32_t x, int32_t y, int32_t nSide, uint8_t nKey = 0) {
        return Run(nObject, {{x, y}, {x + nSide, y}, {x + nSide, y + nSide}, {x, y + nSide}, {x, y}}, nKey);
    }

    std::string Order(int nFlags, int nDirection = 0) {
        const int nChains = m_optimizer.OrderChains(nFlags, nDirection);
        std::string text;
        for (int i = 0; i < nChains; ++i) {
            text += i ? " |" : "";
            const int nPaths = m_optimizer.BeginChainWalk(i);
            for (int p = 0; p < nPaths; ++p) {
                const CPlotPathOptimizer::WalkStep step = m_optimizer.NextPathInChain();
                text += (i || p ? " " : "") + std::to_string(step.pTag->nObject);
                text += step.nFlags & CPlotPathOptimizer::kReversed ? "r" : "";
                text += step.nFlags & CPlotPathOptimizer::kJoined ? "j" : "";
            }
        }
        return text;
    }

    CPlotPathOptimizer m_optimizer;
};

constexpr int kCollected = CPlotPathOptimizer::ofCollectionOrder;
constexpr int kNearest = CPlotPathOptimizer::ofNearest;
constexpr int kDirectional = CPlotPathOptimizer::ofDirectional;

} // namespace

TEST(PlotPathOptimizer, TouchingPathsChainWhileTheyAreCollected) {
    struct Case {
        const char* what;
        Points first;
        Points second;
        const char* expected;
    };
    const Case cases[] = {
        {"appended", {{0, 0}, {100, 0}}, {{100, 0}, {200, 0}}, "0 1j"},
        {"appended reversed", {{0, 0}, {100, 0}}, {{200, 0}, {100, 0}}, "0 1rj"},
        {"prepended", {{100, 0}, {200, 0}}, {{0, 0}, {100, 0}}, "1 0j"},
        {"prepended reversed", {{100, 0}, {200, 0}}, {{100, 0}, {0, 0}}, "1r 0j"},
        {"one step apart", {{0, 0}, {100, 0}}, {{101, 0}, {200, 0}}, "0 | 1"},
    };
    for (const Case& c : cases) {
        CFeeder feeder;
        feeder.Run(0, c.first).Run(1, c.second);
        EXPECT_EQ(feeder.Order(kCollected), c.expected) << c.what;
    }
}

TEST(PlotPathOptimizer, JoinDistancesOfTheTwoPasses) {
    struct Case {
        const char* what;
        int32_t nGap;
        int32_t nDistance1;
        int32_t nDistance2;
        const char* expected;
    };
    const Case cases[] = {
        {"4 apart, first distance 5", 4, 5, 0, "0 1j"},
        {"5 apart, first distance 5", 5, 5, 0, "0 1j"},
        {"6 apart, first distance 5", 6, 5, 0, "0 | 1"},
        // Joined by the wider second pass, but not within the first distance that the walk uses.
        {"6 apart, second distance 10", 6, 5, 10, "0 1"},
        {"11 apart, second distance 10", 11, 5, 10, "0 | 1"},
    };
    for (const Case& c : cases) {
        CFeeder feeder(c.nDistance1, c.nDistance2);
        feeder.Run(0, {{0, 0}, {100, 0}}).Run(1, {{100 + c.nGap, 0}, {200, 50}});
        EXPECT_EQ(feeder.Order(kCollected), c.expected) << c.what;
    }
}

TEST(PlotPathOptimizer, TheFirstPassClosesChainsWhoseEndsMeet) {
    // A square of four runs that misses its first corner by 3 steps: with a first distance of 5 it is
    // closed, and may then be entered at the start of any of its paths.
    CFeeder feeder(5);
    feeder.Run(0, {{3, 0}, {100, 0}}).Run(1, {{100, 0}, {100, 100}}).Run(2, {{100, 100}, {0, 100}});
    feeder.Run(3, {{0, 100}, {0, 0}});
    EXPECT_EQ(feeder.Order(kNearest, 2), "2 3j 0j 1j");
}

TEST(PlotPathOptimizer, ClosedChainsAreEnteredAtTheStartOfOneOfTheirPaths) {
    CFeeder square;
    square.Run(0, {{0, 0}, {100, 0}}).Run(1, {{100, 0}, {100, 100}}).Run(2, {{100, 100}, {0, 100}});
    square.Run(3, {{0, 100}, {0, 0}});
    EXPECT_EQ(square.Order(kNearest, 2), "2 3j 0j 1j");

    // One closed run is always entered at its first point.
    CFeeder run;
    run.Square(0, 0, 0, 100);
    EXPECT_EQ(run.Order(kNearest, 2), "0");

    CFeeder circle;
    circle.m_optimizer.AddCircle(0, {500, 500}, 100, circle.Tag(0));
    EXPECT_EQ(circle.Order(kNearest, 0), "0");
}

TEST(PlotPathOptimizer, ALineRunOfAClosedChainWinsATie) {
    // A quarter arc from (0, 1000) to (1000, 0), closed by a line back: both entries are as far from
    // the start, and the line is entered although the arc comes first.
    CFeeder feeder;
    feeder.m_optimizer.AddArc(0, {1000, 1000}, 1000, 180000, 270000, feeder.Tag(0));
    feeder.Run(1, {{1000, 0}, {0, 1000}});
    EXPECT_EQ(feeder.Order(kNearest), "1 0j");
}

TEST(PlotPathOptimizer, AnOpenChainIsEnteredAtItsNearerEnd) {
    CFeeder feeder;
    feeder.Run(0, {{600, 0}, {300, 0}}).Run(1, {{300, 0}, {10, 0}});
    EXPECT_EQ(feeder.Order(kDirectional, 0), "1r 0rj");
}

TEST(PlotPathOptimizer, EnclosedChainsAreCutFirstAndLowerKeysBeforeHigher) {
    // The large square's entry is the nearest, but the small one inside it comes first.
    CFeeder sameKey;
    sameKey.Square(0, 0, 0, 1000).Square(1, 400, 400, 200);
    EXPECT_EQ(sameKey.Order(kDirectional), "1 | 0");

    CFeeder keys;
    keys.Square(0, 0, 0, 1000, 1).Square(1, 400, 400, 200, 0).Square(2, 2000, 0, 10, 0);
    EXPECT_EQ(keys.Order(kDirectional), "1 | 2 | 0");

    // Nested three deep, the innermost entered first: each container follows its contents.
    CFeeder nested;
    nested.Square(0, 0, 0, 1000).Square(1, 100, 100, 800).Square(2, 200, 200, 100).Square(3, 600, 600, 100);
    EXPECT_EQ(nested.Order(kNearest), "2 | 3 | 1 | 0");
}

TEST(PlotPathOptimizer, TheEnclosingChainIsTheFirstContainerUnlessALaterOneLiesInsideIt) {
    // Chain 3 lies in 1 and in 2, which overlap and both lie in 0. Scanning 0, 1, 2 keeps 1: 2 does
    // not lie inside 1. So after 3 comes 1, and only then 2, from inside 0.
    CFeeder feeder;
    feeder.Square(0, 0, 0, 1000);
    feeder.Run(1, {{100, 100}, {600, 100}, {600, 600}, {100, 600}, {100, 100}});
    feeder.Run(2, {{300, 300}, {900, 300}, {900, 900}, {300, 900}, {300, 300}});
    feeder.Square(3, 400, 400, 100);
    EXPECT_EQ(feeder.Order(kNearest), "3 | 1 | 2 | 0");
}

TEST(PlotPathOptimizer, DirectionWeightsTravelAwayFromTheStartEdge) {
    // After the first line the knife stands at (1000, 0); the two squares are as far by plain
    // distance, the one at larger x fed first.
    const auto feed = [](CFeeder& feeder) {
        feeder.Run(0, {{0, 0}, {1000, 0}}).Square(1, 1100, 500, 100);
        feeder.Run(2, {{900, 500}, {800, 500}, {800, 600}, {900, 600}, {900, 500}});
    };
    CFeeder plain;
    feed(plain);
    EXPECT_EQ(plain.Order(kNearest), "0 | 1 | 2");
    CFeeder directional;
    feed(directional);
    EXPECT_EQ(directional.Order(kDirectional, 0), "0 | 2 | 1");
}

TEST(PlotPathOptimizer, CollectionOrderKeepsKeysMixed) {
    CFeeder feeder;
    feeder.Square(0, 5000, 5000, 10, 2).Square(1, 0, 0, 10, 0).Square(2, 100, 0, 10, 1);
    EXPECT_EQ(feeder.Order(kCollected), "0 | 1 | 2");
    CFeeder ordered;
    ordered.Square(0, 5000, 5000, 10, 2).Square(1, 0, 0, 10, 0).Square(2, 100, 0, 10, 1);
    EXPECT_EQ(ordered.Order(kDirectional), "1 | 2 | 0");
}

TEST(PlotPathOptimizer, EmptyCollectionOrdersToNoChains) {
    CFeeder feeder;
    EXPECT_EQ(feeder.m_optimizer.OrderChains(kDirectional, 0), 0);
    EXPECT_EQ(feeder.m_optimizer.BeginChainWalk(0), -1);
    EXPECT_FALSE(feeder.m_optimizer.HasLostPaths());
}

TEST(PlotPathOptimizer, CurveEndsAreWhereFollowingPathsJoinExactly) {
    // The arc's points are halved with an arithmetic shift: its start at 180 degrees lies at
    // x = -1000, its end at 270 degrees at y = -1000 (2r sin a truncates to -1999).
    CFeeder arc;
    arc.Run(0, {{-1000, 500}, {-1000, 0}});
    arc.m_optimizer.AddArc(0, {0, 0}, 1000, 180000, 270000, arc.Tag(1));
    arc.Run(2, {{0, -1000}, {500, -1000}});
    EXPECT_EQ(arc.Order(kCollected), "0 1j 2j");

    // The ellipse's start is rounded, its end truncated: (0, 500) and (-999, 0).
    CFeeder ellipse;
    ellipse.Run(0, {{0, 1000}, {0, 500}});
    ellipse.m_optimizer.AddEllipse(0, {0, 0, 1000, 500, 90000, 180000, 0}, ellipse.Tag(1));
    ellipse.Run(2, {{-999, 0}, {-999, -1000}});
    EXPECT_EQ(ellipse.Order(kCollected), "0 1j 2j");

    CFeeder spline;
    const Points controls{{0, 0}, {50, 80}, {120, 90}, {200, 0}};
    spline.m_optimizer.AddSpline(0, controls, spline.Tag(0));
    spline.Run(1, {{200, 0}, {0, 0}});
    EXPECT_EQ(spline.Order(kCollected), "0 1j");
}

TEST(PlotPathOptimizer, CurvesEncloseByTheirSampledBoxes) {
    // Each curve's own points would give a box too small to hold the square; its samples reach
    // round it. Starting at the top right, the curve's entry is nearer than the square's.
    CFeeder arc;
    // Three quarters of a circle from the top through the left to the right, closed by a chord.
    arc.m_optimizer.AddArc(0, {2000, 2000}, 1000, 90000, 360000, arc.Tag(0));
    arc.Run(1, {{2999, 2000}, {2000, 2999}});
    arc.Square(2, 1020, 1950, 100);
    EXPECT_EQ(arc.Order(kNearest, 2), "2 | 0 1j");

    CFeeder circle;
    circle.m_optimizer.AddCircle(0, {0, 0}, 1000, circle.Tag(0));
    circle.Square(1, -50, 800, 100);
    EXPECT_EQ(circle.Order(kNearest, 2), "1 | 0");

    CFeeder ellipse;
    ellipse.m_optimizer.AddEllipse(0, {0, 0, 1000, 400, 0, 360000, 90000}, ellipse.Tag(0));
    ellipse.Square(1, -50, 800, 100);
    EXPECT_EQ(ellipse.Order(kNearest, 2), "1 | 0r");

    // A spline's box reaches its curve, not its control points: the square below the far control
    // point lies outside it.
    CFeeder spline;
    const Points controls{{0, 0}, {500, 2000}, {1000, 0}};
    spline.m_optimizer.AddSpline(0, controls, spline.Tag(0));
    spline.Run(1, {{1000, 0}, {0, 0}});
    spline.Square(2, 450, 1500, 100);
    EXPECT_EQ(spline.Order(kNearest, 0), "0 1j | 2");
}

TEST(PlotPathOptimizer, ARunLongerThanABlockStaysOnePath) {
    CFeeder feeder;
    Points run;
    for (int32_t i = 0; i < 40000; ++i) {
        run.push_back({i, i % 2 ? 10 : 0});
    }
    feeder.Run(0, run).Run(1, {run.back(), {50000, 50000}});
    EXPECT_EQ(feeder.Order(kCollected), "0 1j");
    EXPECT_FALSE(feeder.m_optimizer.HasLostPaths());
}

TEST(PlotPathOptimizer, RunningOutOfPointBlocksIsReported) {
    CFeeder feeder;
    // Each spline needs one point more than a block holds, so each starts a block of its own.
    const Points controls(16384, CStepPoint{7, 7});
    int nResult = CPlotPathOptimizer::rOk;
    int nStored = 0;
    while (nResult == CPlotPathOptimizer::rOk && nStored < 600) {
        nResult = feeder.m_optimizer.AddSpline(0, controls, feeder.Tag(0));
        nStored += nResult == CPlotPathOptimizer::rOk;
    }
    EXPECT_EQ(nResult, CPlotPathOptimizer::rNoPointRoom);
    EXPECT_EQ(nStored, 511);
    EXPECT_TRUE(feeder.m_optimizer.HasLostPaths());
    EXPECT_EQ(feeder.m_optimizer.AddSpline(0, Points{{0, 0}}, feeder.Tag(1)),
              CPlotPathOptimizer::rBadPrimitive);
}

TEST(PlotPathOptimizer, TagsOutsideTheTableAreNotHandedOut) {
    CPlotPathOptimizer optimizer;
    ASSERT_EQ(optimizer.Init(2, 0, 0), CPlotPathOptimizer::rOk);
    ASSERT_NE(optimizer.GetTag(1), nullptr);
    EXPECT_EQ(optimizer.GetTag(1)->nContour, -1);
    EXPECT_EQ(optimizer.GetTag(2), nullptr);
}

namespace {

// One closed outline of the reference scan: a square run or a circle, never joined to another.
struct CRefOutline {
    CStepPoint entry;
    CStepBox box;
    uint8_t nKey = 0;
    bool bLineRun = false;
    int nEnclosing = -1;
    bool bPlaced = false;
};

// The cut order of closed outlines by the rules as they read, scanning everything at each step.
std::vector<int> ReferenceOrder(std::vector<CRefOutline> outlines, int nFlags, int nDirection) {
    const int n = static_cast<int>(outlines.size());
    CStepBox overall = n ? outlines[0].box : CStepBox{};
    for (int i = 0; i < n; ++i) {
        overall.Grow(outlines[i].box);
        for (int j = 0; j < n; ++j) {
            const CRefOutline& o = outlines[j];
            if (j == i || o.nKey != outlines[i].nKey || !o.box.Contains(outlines[i].box) ||
                o.box == outlines[i].box) {
                continue;
            }
            const int kept = outlines[i].nEnclosing;
            if (kept < 0 || (outlines[kept].box.Contains(o.box) && outlines[kept].box != o.box)) {
                outlines[i].nEnclosing = j;
            }
        }
    }
    const CStepPoint starts[] = {{0, 0}, {0, overall.maxY}, {overall.maxX, overall.maxY}, {overall.maxX, 0}};
    CStepPoint travel = starts[nDirection];
    const CTravelDistance distance((nFlags & 1) != 0, nDirection);
    std::vector<int> order;
    const auto place = [&](int c) {
        outlines[c].bPlaced = true;
        travel = outlines[c].entry;
        order.push_back(c);
        return outlines[c].nEnclosing;
    };
    for (int nKey = 0; nKey < 256; ++nKey) {
        int g = -1;
        for (;;) {
            int best = -1;
            int64_t dBest = 0;
            for (int c = 0; c < n; ++c) {
                const CRefOutline& o = outlines[c];
                if (o.bPlaced || o.nKey != nKey || (g >= 0 && o.nEnclosing != g)) {
                    continue;
                }
                const int64_t d = distance(travel, o.entry);
                if (best < 0 || d < dBest || (d == dBest && o.bLineRun && !outlines[best].bLineRun)) {
                    best = c;
                    dBest = d;
                }
            }
            if (best >= 0) {
                bool bHolds = false;
                for (const CRefOutline& o : outlines) {
                    bHolds = bHolds || (!o.bPlaced && o.nEnclosing == best);
                }
                g = bHolds ? best : place(best);
                continue;
            }
            if (g < 0) {
                break;
            }
            g = place(g);
        }
    }
    return order;
}

} // namespace

TEST(PlotPathOptimizer, OrderMatchesAScanOfTheRules) {
    // Outlines from a small range, so that nesting, equal boxes and equal distances are common.
    std::mt19937 random(3);
    for (int nRound = 0; nRound < 60; ++nRound) {
        const int n = 1 + static_cast<int>(random() % 120);
        CFeeder feeder(0, 0, static_cast<size_t>(n));
        std::vector<CRefOutline> outlines;
        for (int i = 0; i < n; ++i) {
            CRefOutline o;
            o.nKey = static_cast<uint8_t>(random() % (nRound % 3 + 1));
            const int32_t x = static_cast<int32_t>(random() % 60);
            const int32_t y = static_cast<int32_t>(random() % 60);
            const int32_t s = 1 + static_cast<int32_t>(random() % 30);
            o.bLineRun = random() % 3 != 0;
            if (o.bLineRun) {
                feeder.Square(i, x, y, s, o.nKey);
                o.entry = {x, y};
                o.box = {x, y, x + s, y + s};
            } else {
                feeder.m_optimizer.AddCircle(o.nKey, {x, y}, s, feeder.Tag(i));
                o.entry = {x + s, y};
                o.box = {x - s, y - s, x + s, y + s};
            }
            outlines.push_back(o);
        }
        const int nFlags = nRound % 2 ? kNearest : kDirectional;
        const int nDirection = (nRound / 2) % 4;
        std::string expected;
        for (const int c : ReferenceOrder(outlines, nFlags, nDirection)) {
            expected += (expected.empty() ? "" : " | ") + std::to_string(c);
        }
        ASSERT_EQ(feeder.Order(nFlags, nDirection), expected) << nRound;
    }
}
