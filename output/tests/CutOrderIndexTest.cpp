// The spatial indexes of the cut-order optimiser must give exactly what a scan of everything gives.

#include "output/ChainEndIndex.h"
#include "output/EnclosureIndex.h"
#include "output/EntryPointIndex.h"
#include "output/TravelDistance.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace {

// Coordinates from a small range, so that equal distances and equal points are common.
CStepPoint RandomPoint(std::mt19937& random, int32_t nRange) {
    std::uniform_int_distribution<int32_t> coordinate(-nRange, nRange);
    return {coordinate(random), coordinate(random)};
}

} // namespace

// The expected values fit the larger of m and 7m/8 + n/2, rounded down, plus 1, where m is the
// longer side and n the shorter: (100, 28) gives 101.5, so 102. Without bPlain, a move along the
// direction is first halved and one against it doubled: (-100, 100) in direction 0 counts as (50,
// 100) and gives 113. Directions 0 to 3 favour negative x, positive y, positive x and negative y.
TEST(CutOrderIndex, TravelDistanceValues) {
    struct Case {
        bool bPlain;
        int nDirection;
        CStepPoint to;
        int64_t d;
    };
    const Case cases[] = {
        {true, 0, {0, 0}, 1},      {true, 0, {100, 25}, 101},   {true, 0, {100, 26}, 101},
        {true, 0, {100, 28}, 102}, {true, 0, {-100, 100}, 138}, {false, 0, {-100, 0}, 51},
        {false, 0, {100, 0}, 201}, {false, 1, {0, 100}, 51},    {false, 1, {0, -100}, 201},
        {false, 2, {100, 0}, 51},  {false, 2, {-100, 0}, 201},  {false, 3, {0, -100}, 51},
        {false, 3, {0, 100}, 201}, {false, 0, {-101, 0}, 51},   {false, 0, {-100, 100}, 113},
    };
    for (const Case& c : cases) {
        const CTravelDistance distance(c.bPlain, c.nDirection);
        EXPECT_EQ(distance({0, 0}, c.to), c.d)
            << c.bPlain << " " << c.nDirection << " " << c.to.x << "," << c.to.y;
    }
}

TEST(CutOrderIndex, NearestEntryMatchesAFullScan) {
    std::mt19937 random(7);
    for (int nRound = 0; nRound < 40; ++nRound) {
        std::vector<CChainEntry> entries;
        const uint32_t nChains = 1 + random() % 300;
        for (uint32_t c = 0; c < nChains; ++c) {
            const uint32_t nEntries = 1 + random() % 3;
            const bool bPreferred = random() % 2;
            for (uint32_t s = 0; s < nEntries; ++s) {
                entries.push_back({RandomPoint(random, 60), c, s, s, bPreferred});
            }
        }
        CEntryPointIndex index(entries);
        std::set<uint32_t> removed;
        // Every fifth round uses the plain distance; the others go through the four directions.
        const CTravelDistance distance(nRound % 5 == 4, nRound % 4);
        // One step more than there are chains leaves room for a search on an emptied index, where
        // both sides must find nothing.
        for (uint32_t nStep = 0; nStep <= nChains; ++nStep) {
            const CStepPoint from = RandomPoint(random, 80);
            const CChainEntry* pExpected = nullptr;
            int64_t dExpected = 0;
            for (const CChainEntry& entry : entries) {
                const int64_t d = distance(from, entry.pt);
                // Precedes also settles equal distances, so the scan has one definite winner that
                // the index must find too, whatever order it searches in.
                if (!removed.count(entry.nChain) &&
                    (!pExpected || entry.Precedes(d, *pExpected, dExpected))) {
                    pExpected = &entry;
                    dExpected = d;
                }
            }
            const CChainEntry* pFound = index.FindNearest(from, distance);
            ASSERT_EQ(pFound == nullptr, pExpected == nullptr);
            if (!pFound) {
                break;
            }
            ASSERT_EQ(pFound->nChain, pExpected->nChain) << nRound << " " << nStep;
            ASSERT_EQ(pFound->nSeq, pExpected->nSeq);
            // About two times in three the chain just found is removed, otherwise a random one.
            // That one may already be gone, so removing a chain twice must do no harm.
            const uint32_t nRemove =
                random() % 3 ? pFound->nChain : static_cast<uint32_t>(random() % nChains);
            index.RemoveChain(nRemove);
            removed.insert(nRemove);
        }
    }
}

TEST(CutOrderIndex, EnclosingChainMatchesAFullScan) {
    std::mt19937 random(11);
    for (int nRound = 0; nRound < 30; ++nRound) {
        std::vector<CStepBox> boxes;
        std::vector<uint8_t> keys;
        const size_t n = 1 + random() % 400;
        for (size_t i = 0; i < n; ++i) {
            // One, two or three different keys, depending on the round; a box can only be enclosed
            // by one of its own key.
            keys.push_back(static_cast<uint8_t>(random() % (nRound % 3 + 1)));
            if (i > 0 && random() % 8 == 0) {
                boxes.push_back(boxes[random() % i]); // identical boxes
                continue;
            }
            const CStepPoint a = RandomPoint(random, 100);
            // About three in four sides are below 20 and the rest below 200, which puts small
            // boxes inside large ones. A side of 0 makes a line or a point.
            const int32_t w = static_cast<int32_t>(random() % (random() % 4 ? 20 : 200));
            const int32_t h = static_cast<int32_t>(random() % (random() % 4 ? 20 : 200));
            boxes.push_back({a.x, a.y, a.x + w, a.y + h});
        }
        const CEnclosureIndex index(boxes, keys);
        for (size_t i = 0; i < n; ++i) {
            int32_t nExpected = -1;
            for (size_t j = 0; j < n; ++j) {
                if (j == i || keys[j] != keys[i] || !boxes[j].Contains(boxes[i]) || boxes[j] == boxes[i]) {
                    continue;
                }
                // A later box wins only if it lies inside the best so far and differs from it. Of
                // identical boxes, or of two that merely overlap, the lower index therefore stays.
                if (nExpected < 0 || (boxes[nExpected].Contains(boxes[j]) && boxes[nExpected] != boxes[j])) {
                    nExpected = static_cast<int32_t>(j);
                }
            }
            ASSERT_EQ(index.FindEnclosing(static_cast<uint32_t>(i)), nExpected) << nRound << " " << i;
        }
    }
}

// The test allows ForEachNear to report ends beyond the tolerance as well, but not to miss a near
// one or report a removed one.
TEST(CutOrderIndex, NearEndsIncludeEveryEndWithinTheTolerance) {
    std::mt19937 random(5);
    for (const int32_t nTolerance : {1, 2, 6, 101}) {
        CChainEndIndex index;
        index.Reset(nTolerance);
        std::vector<CStepPoint> points;
        for (uint32_t c = 0; c < 500; ++c) {
            points.push_back(RandomPoint(random, 300));
            index.Add(points.back(), {c, c % 2 == 1});
        }
        // Taking some out leaves the others findable.
        for (uint32_t c = 0; c < 500; c += 3) {
            // Remove gets the same point and the same end that Add got.
            index.Remove(points[c], {c, c % 2 == 1});
        }
        for (int nQuery = 0; nQuery < 300; ++nQuery) {
            const CStepPoint pt = RandomPoint(random, 320);
            std::set<uint32_t> near;
            index.ForEachNear(pt, [&](const CChainEndIndex::End& end) { near.insert(end.nChain); });
            for (uint32_t c = 0; c < 500; ++c) {
                const int64_t d =
                    std::llabs(int64_t{points[c].x} - pt.x) + std::llabs(int64_t{points[c].y} - pt.y);
                // The distance is 1 more than the sum of the coordinate differences, so tolerance
                // 1 covers only the same point and tolerance 6 covers sums up to 5.
                if (c % 3 != 0 && d + 1 <= nTolerance) {
                    ASSERT_TRUE(near.count(c)) << nTolerance << " " << c;
                }
                if (c % 3 == 0) {
                    ASSERT_FALSE(near.count(c)) << nTolerance << " " << c;
                }
            }
        }
    }
}
