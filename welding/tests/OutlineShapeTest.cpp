// Folding straight runs in one pass, against the plain reading that folds each run element by element:
// random loops of short steps in few directions, with runs across the loop's end, zero-length steps,
// steps turned round, steps that meet nothing, and arcs.

#include "welding/OutlineShape.h"

#include "welding/SegmentTests.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Joins e to p where they share an end, p taking over the far end of e. An e that turns back
// shrinks p: (0,0)-(1,0) with (1,0)-(0,0) leaves p with zero length. Without a shared end p stays
// untouched.
bool FoldIntoPlainly(WeldSegment& p, const WeldSegment& e) {
    if (SamePoint(p.End(), e.End())) {
        p.SetEnd(e.Start());
    } else if (SamePoint(p.End(), e.Start())) {
        p.SetEnd(e.End());
    } else if (SamePoint(p.Start(), e.End())) {
        p.SetStart(e.Start());
    } else if (SamePoint(p.Start(), e.Start())) {
        p.SetStart(e.End());
    } else {
        return false;
    }
    return true;
}

void MergeStraightRunsPlainly(WeldLoop& loop) {
    if (loop.Count() < 4) {
        return;
    }
    for (size_t pos = 0; pos < loop.Count(); ++pos) {
        // The run is measured before any folding, against the element as it stands, since folding
        // can change its length and direction.
        size_t runLength = 0;
        size_t ahead = loop.Next(pos);
        while (ahead != pos && loop[pos].IsLine() && loop[ahead].IsLine() &&
               DirectionsParallel(loop[pos], loop[ahead])) {
            ++runLength;
            ahead = loop.Next(ahead);
        }
        // Every element is parallel to this one, so there is no corner to stop at and the loop is
        // left as it is.
        if (ahead == pos) {
            return;
        }
        for (size_t k = 0; k < runLength; ++k) {
            const size_t next = loop.Next(pos);
            if (next == pos || !FoldIntoPlainly(loop[pos], loop[next])) {
                break;
            }
            loop.Erase(next);
            // A run across the loop's end erases from the front, which moves the current element
            // down by one: at index 4 of 5, erasing 0 puts it at 3.
            if (next < pos) {
                --pos;
            }
        }
    }
}

WeldLoop RandomLoop(std::mt19937& random) {
    const WeldPoint steps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {0, 0}};
    WeldLoop loop;
    WeldPoint p{0, 0};
    const size_t count = 1 + random() % 14;
    // With one direction the loop can be straight all round; from three on, steps can also turn
    // back on themselves.
    const size_t directions = 1 + random() % 5;
    for (size_t k = 0; k < count; ++k) {
        const WeldPoint step = steps[random() % 8 == 0 ? 5 : random() % directions];
        const WeldPoint q{p.x + step.x, p.y + step.y};
        WeldSegment s = random() % 5 == 0 ? WeldSegment::Line(q, p) : WeldSegment::Line(p, q);
        if (random() % 15 == 0) {
            s = WeldSegment::Line({q.x + 50, q.y}, {q.x + 51, q.y});
        }
        if (random() % 20 == 0) {
            s.kind = kWeldKindArc;
        }
        loop.Append(s);
        // The walk goes on from q even after a stray segment, so later steps still chain up.
        p = q;
    }
    return loop;
}

TEST(OutlineShape, FoldingStraightRunsInOnePassMatchesFoldingThemOneByOne) {
    std::mt19937 random(35);
    for (int round = 0; round < 3000; ++round) {
        const WeldLoop original = RandomLoop(random);
        WeldLoop fast = original;
        WeldLoop plain = original;
        MergeStraightRuns(fast);
        MergeStraightRunsPlainly(plain);
        ASSERT_EQ(fast.Count(), plain.Count()) << "round " << round;
        for (size_t k = 0; k < plain.Count(); ++k) {
            // Kind and geometry must match exactly, so the order of folding may not show in the
            // result.
            ASSERT_EQ(fast[k].kind, plain[k].kind) << "round " << round << " element " << k;
            ASSERT_EQ(fast[k].geometry, plain[k].geometry) << "round " << round << " element " << k;
        }
    }
}

} // namespace
