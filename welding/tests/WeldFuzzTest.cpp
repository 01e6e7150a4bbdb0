// Well-formed but hostile record blocks: the module must answer one of its result codes for each.

#include "WeldingModule.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

class CFuzzBlocks {
public:
    explicit CFuzzBlocks(uint32_t seed) : m_rng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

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
        const int style = Int(0, 3);
        const int records = Int(1, 8);
        for (int r = 0; r < records; ++r) {
            if (Int(0, 2) == 0) {
                block.AddLine({Coordinate(style), Coordinate(style)}, {Coordinate(style), Coordinate(style)});
                continue;
            }
            std::vector<WeldRecordPoint> points(static_cast<size_t>(Int(0, 12)));
            const bool bAllEqual = style == 3;
            const WeldRecordPoint same{Coordinate(0), Coordinate(0)};
            for (WeldRecordPoint& p : points) {
                p = bAllEqual ? same : WeldRecordPoint{Coordinate(style), Coordinate(style)};
            }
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
        constexpr double values[] = {0.0,       0.00001, -0.00001, 1.0,
                                     -1.0,      0.5,     1e300,    std::numeric_limits<double>::quiet_NaN(),
                                     -0.000009, 0.999};
        const auto pick = [&] { return values[Int(0, 9)]; };
        return {Int(0, 2) == 0 ? 0.0 : pick(), Int(-2, 4), pick(), pick()};
    }

private:
    // Thousands of short pieces on one line, overlapping and repeating.
    CWeldRecordBlock Collinear() {
        CWeldRecordBlock block;
        const int pieces = Int(1000, 3000);
        for (int k = 0; k < pieces; ++k) {
            const double x = 0.01 * Int(0, 5000);
            block.AddLine({x, 2.0}, {x + 0.01 * Int(0, 300), 2.0});
        }
        return block;
    }

    std::mt19937 m_rng;
};

TEST(WeldFuzz, EveryBlockGetsAResultCode) {
    const CWeldingModule module;
    CFuzzBlocks fuzz(90210);
    int answered[4] = {};
    int offsetsMade = 0;
    for (int round = 0; round < 400; ++round) {
        const CWeldRecordBlock block = fuzz.Make(round % 100 == 0);
        const auto arguments = fuzz.MakeArguments();
        const auto result = module.Call(block, arguments.distance, arguments.joinMode, arguments.miterLimit,
                                        arguments.roundStep);
        ASSERT_GE(result.code, -2) << "round " << round;
        ASSERT_LE(result.code, 1) << "round " << round;
        EXPECT_EQ(result.bPointerSet, result.code == 1) << "round " << round;
        ++answered[result.code + 2];
        if (result.code == 1 && std::fabs(arguments.distance) > 0.00001) {
            ++offsetsMade;
        }
    }
    // The blocks reach every answer, so none of the paths goes untried.
    for (const int count : answered) {
        EXPECT_GT(count, 0);
    }
    EXPECT_GT(offsetsMade, 0);
}

} // namespace
