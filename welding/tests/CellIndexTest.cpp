// The grid index against a plain reading of its entries: every id whose box meets the query, ascending,
// each once (or twice in a row when visited in place, or in any order when asked so), whether the entries
// came in id order (one-cell answers skip sorting) or shuffled.

#include "welding/CellIndex.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

bool Meet(const CellBox& a, const CellBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

std::vector<CCellIndex::Entry> RandomEntries(std::mt19937& random, int32_t idCount, bool bWithOddBoxes,
                                             double extent) {
    std::uniform_real_distribution<double> place(0.0, extent);
    std::uniform_real_distribution<double> size(0.0, 6.0);
    std::vector<CCellIndex::Entry> entries;
    for (int32_t id = 0; id < idCount; ++id) {
        // Ids with two entries, as for the two ends of a segment; some ends coincide.
        for (int k = 0; k < 2; ++k) {
            const double x = std::round(place(random)), y = std::round(place(random));
            const double w = random() % 3 == 0 ? 0.0 : size(random);
            entries.push_back({id, {x, y, x + w, y + w}});
        }
    }
    if (bWithOddBoxes) {
        entries.push_back({idCount / 2, {0.0, 0.0, NAN, 5.0}});
        entries.push_back({idCount / 3, {-1e300, -1e300, 1e300, 1e300}});
    }
    return entries;
}

// The ids AnyOf visits, an id met twice in a row once; the visiting must stop at the first true.
std::vector<int32_t> Visited(CCellIndex& index, const CellBox& box) {
    std::vector<int32_t> ids;
    const bool bFound = index.AnyOf(box, [&](int32_t nId) {
        if (ids.empty() || ids.back() != nId) {
            ids.push_back(nId);
        }
        return false;
    });
    EXPECT_FALSE(bFound);
    if (!ids.empty()) {
        const int32_t middle = ids[ids.size() / 2];
        int32_t last = -1;
        EXPECT_TRUE(index.AnyOf(box, [&](int32_t nId) {
            last = nId;
            return nId == middle;
        }));
        EXPECT_EQ(last, middle);
    }
    return ids;
}

// The ids of QueryInAnyOrder, sorted; each must come once. Asked for fewer entries than the ids, it answers
// nothing.
std::vector<int32_t> QueriedInAnyOrder(CCellIndex& index, const CellBox& box) {
    const std::span<const int32_t> answer = *index.QueryInAnyOrder(box);
    std::vector<int32_t> ids(answer.begin(), answer.end());
    if (!ids.empty()) {
        EXPECT_FALSE(index.QueryInAnyOrder(box, ids.size() - 1));
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
    return ids;
}

TEST(CellIndex, QueriesAnswerEveryMeetingIdAscendingWhateverTheEntryOrder) {
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> place(-5.0, 105.0);
    std::uniform_real_distribution<double> size(0.0, 12.0);
    for (const bool bWithOddBoxes : {false, true}) {
        for (int round = 0; round < 20; ++round) {
            // The last round has ids spread too widely for a query's lists to be merged in bits; the one
            // before crowds its ids into a few cells, whose lists a visit merges as it goes.
            const int32_t idCount = round == 19   ? 5000
                                    : round == 18 ? 2000
                                                  : 1 + static_cast<int32_t>(random() % 300);
            const double extent = round == 18 ? 10.0 : 100.0;
            const std::vector<CCellIndex::Entry> entries =
                RandomEntries(random, idCount, bWithOddBoxes, extent);
            std::vector<CCellIndex::Entry> shuffled = entries;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            const double cell = 0.5 + static_cast<double>(random() % 8);
            CCellIndex inOrder(entries, idCount, cell);
            CCellIndex outOfOrder(shuffled, idCount, cell);
            for (int q = 0; q < 200; ++q) {
                const double x = place(random) * extent / 100.0, y = place(random) * extent / 100.0;
                const double w = q % 2 == 0 ? 0.00002 : size(random);
                const CellBox box{x, y, x + w, y + w};
                const std::vector<int32_t> found = inOrder.Query(box);
                ASSERT_TRUE(std::adjacent_find(found.begin(), found.end(), std::greater_equal<>()) ==
                            found.end())
                    << "not strictly ascending, round " << round << " query " << q;
                for (const CCellIndex::Entry& entry : entries) {
                    if (Meet(entry.box, box)) {
                        ASSERT_TRUE(std::binary_search(found.begin(), found.end(), entry.nId))
                            << "id " << entry.nId << " missed, round " << round << " query " << q;
                    }
                }
                ASSERT_EQ(outOfOrder.Query(box), found) << "round " << round << " query " << q;
                ASSERT_EQ(Visited(inOrder, box), found) << "round " << round << " query " << q;
                ASSERT_EQ(Visited(outOfOrder, box), found) << "round " << round << " query " << q;
                ASSERT_EQ(QueriedInAnyOrder(inOrder, box), found) << "round " << round << " query " << q;
                ASSERT_EQ(QueriedInAnyOrder(outOfOrder, box), found) << "round " << round << " query " << q;
            }
        }
    }
}

} // namespace

namespace {

struct WeldPointLike {
    double x, y;
};

// Points read in place must answer as the same points given as boxes of no size, non-finite ones included.
TEST(CellIndex, PointsReadInPlaceAnswerAsPointBoxes) {
    std::mt19937 random(35);
    std::uniform_real_distribution<double> place(0.0, 50.0);
    for (const int32_t entriesPerId : {1, 2}) {
        for (int round = 0; round < 20; ++round) {
            const int32_t idCount = 1 + static_cast<int32_t>(random() % 200);
            std::vector<CellBox> points;
            std::vector<CCellIndex::Entry> entries;
            for (int32_t k = 0; k < idCount * entriesPerId; ++k) {
                // Half-unit places, so that points coincide.
                double x = std::round(2.0 * place(random)) / 2.0, y = std::round(2.0 * place(random)) / 2.0;
                if (random() % 50 == 0) {
                    (random() % 2 == 0 ? x : y) = random() % 2 == 0 ? NAN : INFINITY;
                }
                points.push_back({x, y, x, y});
                entries.push_back({k / entriesPerId, points.back()});
            }
            const double cell = 0.25 + static_cast<double>(random() % 6);
            CCellIndex boxes(entries, idCount, cell);
            CCellIndex inPlace(
                points.size(), entriesPerId, idCount,
                [&](size_t k) {
                    return WeldPointLike{points[k].minX, points[k].minY};
                },
                cell);
            for (int q = 0; q < 100; ++q) {
                const double x = place(random), y = place(random), w = q % 3 == 0 ? 0.0 : place(random) / 4;
                const CellBox box{x, y, x + w, y + w};
                ASSERT_EQ(inPlace.Query(box), boxes.Query(box)) << "round " << round << " query " << q;
            }
        }
    }
}

} // namespace
