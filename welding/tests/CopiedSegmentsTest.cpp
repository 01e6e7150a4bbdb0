#include "welding/CopiedSegments.h"

#include "welding/RepeatedPieces.h"
#include "welding/SegmentSplit.h"
#include "welding/SegmentTests.h"

#include <gtest/gtest.h>
#include <random>

namespace {

WeldSegment Line(double x0, double y0, double x1, double y1, int16_t flag = 0) {
    return WeldSegment::Line({x0, y0}, {x1, y1}, flag);
}

bool SameSegment(const WeldSegment& a, const WeldSegment& b) {
    return a.kind == b.kind && a.flag == b.flag && SameBits(a.Start(), b.Start()) &&
           SameBits(a.End(), b.End());
}

TEST(CopiedSegments, OnlyTheVeryLineRightAfterItselfIsACopy) {
    WeldSegment arc = Line(0, 0, 1, 0);
    arc.kind = kWeldKindArc;
    const struct {
        const char* name;
        std::vector<WeldSegment> segments;
        std::vector<uint64_t> copies;
    } cases[] = {
        {"a line three times", {Line(0, 0, 1, 0), Line(0, 0, 1, 0), Line(0, 0, 1, 0)}, {3}},
        {"whatever the flags", {Line(0, 0, 1, 0), Line(0, 0, 1, 0, -1)}, {2}},
        {"a point repeated", {Line(2, 2, 2, 2), Line(2, 2, 2, 2)}, {2}},
        {"reversed", {Line(0, 0, 1, 0), Line(1, 0, 0, 0)}, {1, 1}},
        {"a rounding apart", {Line(0, 0, 1, 0), Line(0, 0, 1, 1e-17)}, {1, 1}},
        {"0 and -0", {Line(0, 0, 1, 0), Line(-0.0, 0, 1, 0)}, {1, 1}},
        {"with another between", {Line(0, 0, 1, 0), Line(5, 5, 6, 6), Line(0, 0, 1, 0)}, {1, 1, 1}},
        {"arcs", {arc, arc}, {1, 1}},
    };
    for (const auto& c : cases) {
        const CopiedSegments copied(c.segments);
        EXPECT_EQ(copied.copies, c.copies) << c.name;
        ASSERT_EQ(copied.segments.size(), c.copies.size()) << c.name;
        // Each held segment is the first of its copies.
        for (size_t k = 0, first = 0; k < c.copies.size(); first += c.copies[k++]) {
            EXPECT_TRUE(SameSegment(copied.segments[k], c.segments[first])) << c.name << " " << k;
        }
    }
}

// Segments on a coarse lattice, with many copies of earlier ones (in a row, anywhere, reversed) if asked,
// points of no length (some a rounding off the lattice), zeros of either sign and a few long segments that
// many others cross, so that segments are crowded past the cap on cut points.
std::vector<WeldSegment> SegmentsWithCopies(std::mt19937& random, size_t count, bool bCopies) {
    const auto coordinate = [&] {
        const double value = 2.5 * static_cast<double>(random() % 5);
        if (value == 0.0 && random() % 3 == 0) {
            return -0.0;
        }
        return random() % 8 == 0 ? value + 0.4 * kWeldTolerance : value;
    };
    std::vector<WeldSegment> segments;
    while (segments.size() < count) {
        const auto flag = static_cast<int16_t>(random() % 4 == 0 ? -1 : 0);
        const unsigned choice = bCopies ? random() % 20 : 9 + random() % 11;
        if (!segments.empty() && choice < 6) {
            WeldSegment copy = segments[random() % segments.size()];
            if (choice == 0) {
                copy = WeldSegment::Line(copy.End(), copy.Start());
            }
            copy.flag = flag;
            segments.push_back(copy);
        } else if (!segments.empty() && choice < 9) {
            segments.insert(segments.end(), 1 + random() % 5, segments.back());
        } else if (choice < 12) {
            const WeldPoint p{coordinate(), coordinate()};
            segments.push_back(WeldSegment::Line(p, p, flag));
        } else if (choice == 12) {
            segments.push_back(Line(-1, coordinate(), 11, coordinate(), flag));
        } else if (choice == 13 && random() % 4 == 0) {
            // A crowd: a line crossed by about as many others as the cap, then perhaps a copy of it, which
            // sees its first copy's ends among its first cut points.
            const WeldSegment crowded = Line(-1, coordinate(), 11, coordinate(), flag);
            segments.push_back(crowded);
            const unsigned crossings = 90 + random() % 40;
            for (unsigned k = 0; k < crossings; ++k) {
                const double x = -1.0 + 12.0 * (k + 0.5) / crossings;
                segments.push_back(Line(x, -1, x, 11));
            }
            if (bCopies && random() % 2 == 0) {
                segments.push_back(crowded);
            }
        } else {
            segments.push_back(
                WeldSegment::Line({coordinate(), coordinate()}, {coordinate(), coordinate()}, flag));
        }
    }
    return segments;
}

// The split as its definition reads: every segment cut by every other in array order, then each piece kept
// once.
std::vector<WeldSegment> SplitOneByOne(const std::vector<WeldSegment>& segments) {
    std::vector<int32_t> everyOne(segments.size());
    for (size_t j = 0; j < segments.size(); ++j) {
        everyOne[j] = static_cast<int32_t>(j);
    }
    std::vector<WeldSegment> pieces;
    for (size_t i = 0; i < segments.size(); ++i) {
        std::vector<WeldPoint> points;
        CutPointsOfLine(segments, i, everyOne, nullptr, points);
        for (size_t k = 1; k < points.size(); ++k) {
            pieces.push_back(WeldSegment::Line(points[k - 1], points[k], segments[i].flag));
        }
    }
    return DropRepeatedPieces(pieces);
}

TEST(CopiedSegments, CopiesCutAndAreCutAsEverySegmentOnItsOwn) {
    std::mt19937 random(6502);
    for (int round = 0; round < 40; ++round) {
        // Some rounds with no copies made on purpose, which mostly take the split's line entry.
        const std::vector<WeldSegment> segments =
            SegmentsWithCopies(random, 20 + random() % 300, round % 4 != 3);
        const std::vector<WeldSegment> expected = SplitOneByOne(segments);
        const std::vector<WeldSegment> pieces = SplitSegments(CopiedSegments(segments)).pieces;
        ASSERT_EQ(pieces.size(), expected.size()) << "round " << round;
        for (size_t k = 0; k < pieces.size(); ++k) {
            ASSERT_TRUE(SameSegment(pieces[k], expected[k])) << "round " << round << " piece " << k;
        }
    }
}

} // namespace
