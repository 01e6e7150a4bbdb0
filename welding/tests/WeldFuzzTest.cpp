// Well-formed but hostile record blocks: the module must answer one of its result codes for each.

#include "WeldingModule.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Blocks and arguments come from one generator, so a round depends on every draw before it.
// Adding, removing or reordering a draw changes all later rounds, and with them the answers whose
// counts the tests require to be above zero.
class CFuzzBlocks {
public:
    explicit CFuzzBlocks(uint32_t seed) : m_rng(seed) {}

    // Both ends are included. The standard does not fix the algorithm of the distribution, so a
    // seed repeats the same blocks only with the same standard library.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Style 0 stays on a grid of 0.5 from 0 to 10, style 1 takes nothing but special values, and
    // the others mix in a special value about once in ten draws.
    double Coordinate(int style) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        constexpr double special[] = {std::numeric_limits<double>::quiet_NaN(),  inf, -inf, 1e300, -1e300,
                                      std::numeric_limits<double>::denorm_min(), 0.0, 1e-6};
        switch (style) {
        case 0:
            return 0.5 * Int(0, 20);
        case 1:
            return special[Int(0, 7)];
        default:
            return Int(0, 9) == 0 ? special[Int(0, 7)] : 0.5 * Int(0, 20);
        }
    }

    CWeldRecordBlock Make(bool bCollinear) {
        if (bCollinear) {
            return Collinear();
        }
        CWeldRecordBlock block;
        // One style holds for the whole block. Styles 2 and 3 draw coordinates alike, but style 3
        // also collapses each polyline to a single repeated point.
        const int style = Int(0, 3);
        const int records = Int(1, 8);
        for (int r = 0; r < records; ++r) {
            if (Int(0, 2) == 0) {
                block.AddLine({Coordinate(style), Coordinate(style)}, {Coordinate(style), Coordinate(style)});
                continue;
            }
            // Zero and one are possible, so empty polylines and lone points occur as well.
            std::vector<WeldRecordPoint> points(static_cast<size_t>(Int(0, 12)));
            const bool bAllEqual = style == 3;
            const WeldRecordPoint same{Coordinate(0), Coordinate(0)};
            for (WeldRecordPoint& p : points) {
                p = bAllEqual ? same : WeldRecordPoint{Coordinate(style), Coordinate(style)};
            }
            // About half of the polylines that have points are closed by repeating the first one;
            // the rest stay as drawn.
            if (!points.empty() && Int(0, 1) == 0) {
                points.push_back(points.front());
            }
            block.AddPolyline(points);
        }
        return block;
    }

    struct Arguments {
        double distance;
        int32_t joinMode;
        double miterLimit;
        double roundStep;
    };
    Arguments MakeArguments() {
        // The values sit on and beside the limits the module tests: 0.00001 is still no offset,
        // -0.000009 is still accepted as a miter limit, and 0.999 is just too small as a round
        // step.
        constexpr double values[] = {0.0,       0.00001, -0.00001, 1.0,
                                     -1.0,      0.5,     1e300,    std::numeric_limits<double>::quiet_NaN(),
                                     -0.000009, 0.999};
        const auto pick = [&] { return values[Int(0, 9)]; };
        // The distance is 0 at least a third of the time, so plain welding is tried often. Join
        // modes run past both ends of the accepted 0 to 2. Braces evaluate their elements from
        // left to right, which keeps the order of the draws fixed.
        return {Int(0, 2) == 0 ? 0.0 : pick(), Int(-2, 4), pick(), pick()};
    }

    // The inputs whose segments share cells by the thousand: copies of one outline stacked, polylines that
    // stay at one point or retrace themselves, vertices repeated, copies of a segment crossed by many.
    CWeldRecordBlock MakeDegenerate() {
        CWeldRecordBlock block;
        const double x = Coordinate(0), y = Coordinate(0), size = 0.5 * Int(1, 20);
        const std::vector<WeldRecordPoint> square{
            {x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
        switch (Int(0, 4)) {
        case 0:
            for (int k = Int(1, 2000); k > 0; --k) {
                block.AddPolyline(square);
                if (Int(0, 50) == 0) {
                    block.AddPolyline(Points(5, {Coordinate(2), Coordinate(2)}));
                }
            }
            break;
        case 1:
            if (Int(0, 1) == 0) {
                block.AddPolyline(square);
            }
            // The points sit on a corner of the square, which may come before them, after them,
            // both or not at all. 20,000 points make 19,999 pieces of zero length.
            block.AddPolyline(
                Points(static_cast<size_t>(Int(2, 20000)), Int(0, 1) == 0 ? square[0] : square[1]));
            if (Int(0, 1) == 0) {
                block.AddPolyline(square);
            }
            break;
        case 2: {
            Points retraced;
            for (int k = Int(1, 1000); k > 0; --k) {
                // The square ends at its first corner and its reverse starts there, so each pass
                // also holds a zero-length piece. Up to 1,000 passes of 10 points give 10,000
                // points.
                retraced.insert(retraced.end(), square.begin(), square.end());
                retraced.insert(retraced.end(), square.rbegin(), square.rend());
            }
            block.AddPolyline(retraced);
            break;
        }
        case 3: {
            Points repeated;
            const int repeats = Int(2, 500);
            for (const WeldRecordPoint p : square) {
                // Five points repeated up to 500 times, in up to 100 copies, make at most 250,000
                // points.
                repeated.insert(repeated.end(), static_cast<size_t>(repeats), p);
            }
            for (int k = Int(1, 100); k > 0; --k) {
                block.AddPolyline(repeated);
            }
            break;
        }
        default:
            for (int k = Int(1, 300); k > 0; --k) {
                block.AddLine({x, y}, {x + 100, y});
                // The ends lie one unit below and above the stacked line, so the short segment
                // crosses its height halfway, at the mean of the two x values.
                block.AddLine({x + 0.5 * Int(0, 200), y - 1}, {x + 0.5 * Int(0, 200), y + 1});
            }
            // These three sides and the stacked line together close a rectangle of 100 by 5.
            block.AddPolyline({{x + 100, y}, {x + 100, y + 5}, {x, y + 5}, {x, y}});
            break;
        }
        return block;
    }

private:
    using Points = std::vector<WeldRecordPoint>;

    // Thousands of short pieces on one line, overlapping and repeating.
    CWeldRecordBlock Collinear() {
        CWeldRecordBlock block;
        const int pieces = Int(1000, 3000);
        for (int k = 0; k < pieces; ++k) {
            // Starts lie from 0 to 50 and lengths from 0 to 3, in steps of 0.01, so thousands of
            // pieces must overlap, and some may have no length.
            const double x = 0.01 * Int(0, 5000);
            block.AddLine({x, 2.0}, {x + 0.01 * Int(0, 300), 2.0});
        }
        return block;
    }

    std::mt19937 m_rng;
};

// One call with random arguments, whose answer must be a result code, with a block exactly on success.
void CallWithRandomArguments(const CWeldingModule& module, CFuzzBlocks& fuzz, const CWeldRecordBlock& block,
                             CFuzzBlocks::Arguments& arguments, int32_t& code) {
    arguments = fuzz.MakeArguments();
    const auto result =
        module.Call(block, arguments.distance, arguments.joinMode, arguments.miterLimit, arguments.roundStep);
    // Stored before the assertions, which need a function returning void; that is why the code and
    // the arguments leave through references.
    code = result.code;
    ASSERT_GE(result.code, -2);
    ASSERT_LE(result.code, 1);
    EXPECT_EQ(result.bPointerSet, result.code == 1);
}

TEST(WeldFuzz, EveryBlockGetsAResultCode) {
    const CWeldingModule module;
    CFuzzBlocks fuzz(90210);
    int answered[4] = {};
    int offsetsMade = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        CFuzzBlocks::Arguments arguments{};
        int32_t code = 0;
        // The block is made before the function body runs, so its draws come before those of the
        // arguments. A fatal failure inside leaves just that function; without this wrapper a code
        // outside -2 to 1 would go on to index past the four counters below.
        ASSERT_NO_FATAL_FAILURE(
            CallWithRandomArguments(module, fuzz, fuzz.Make(round % 100 == 0), arguments, code));
        ++answered[code + 2];
        // Distances up to 0.00001 either way count as no offset, so these are the successes that
        // really went through the offset. NaN fails the comparison too.
        if (code == 1 && std::fabs(arguments.distance) > 0.00001) {
            ++offsetsMade;
        }
    }
    // The blocks reach every answer, so none of the paths goes untried.
    for (const int count : answered) {
        EXPECT_GT(count, 0);
    }
    EXPECT_GT(offsetsMade, 0);
}

TEST(WeldFuzz, DegenerateBlocksGetAResultCode) {
    const CWeldingModule module;
    CFuzzBlocks fuzz(4711);
    int welded = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        CFuzzBlocks::Arguments arguments{};
        int32_t code = 0;
        ASSERT_NO_FATAL_FAILURE(
            CallWithRandomArguments(module, fuzz, fuzz.MakeDegenerate(), arguments, code));
        welded += code == 1 ? 1 : 0;
    }
    // Refused arguments alone would also satisfy every round, so at least one degenerate block
    // must weld.
    EXPECT_GT(welded, 0);
}

} // namespace
