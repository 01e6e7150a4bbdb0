// Relating pieces, pruning the loose ones and grouping the rest, against the touching test of every pair:
// the lists, the fixed point of taking out pieces with a free end, and a plain breadth-first reading of the
// lists.

#include "welding/SegmentRelation.h"

#include "welding/KindDispatch.h"
#include "welding/tests/RandomChains.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every pair's touching, read the slow way: the pieces other than i touching one end of i.
std::vector<int32_t> TouchingByEveryPair(const std::vector<WeldSegment>& pieces, size_t i, SegmentEnd end,
                                         const std::vector<bool>& live) {
    std::vector<int32_t> list;
    for (size_t j = 0; j < pieces.size(); ++j) {
        if (j != i && live[j] && TouchesEndByKind(pieces[i], end, pieces[j])) {
            list.push_back(static_cast<int32_t>(j));
        }
    }
    return list;
}

std::vector<std::vector<int32_t>> GroupsByBreadthFirst(const CPieceRelations& relations) {
    std::vector<std::vector<int32_t>> groups;
    std::vector<bool> grouped(relations.PieceCount(), false);
    for (int32_t root = 0; static_cast<size_t>(root) < relations.PieceCount(); ++root) {
        if (!relations.TakesPart(root) || grouped[static_cast<size_t>(root)]) {
            continue;
        }
        std::vector<int32_t> members{root};
        grouped[static_cast<size_t>(root)] = true;
        for (size_t k = 0; k < members.size(); ++k) {
            for (const SegmentEnd end : {SegmentEnd::Start, SegmentEnd::End}) {
                for (const int32_t other : relations.ListAt(members[k], end)) {
                    if (!grouped[static_cast<size_t>(other)]) {
                        grouped[static_cast<size_t>(other)] = true;
                        members.push_back(other);
                    }
                }
            }
        }
        std::sort(members.begin(), members.end());
        groups.push_back(std::move(members));
    }
    return groups;
}

// Whether each piece touches another at either end.
std::vector<bool> TouchingSomething(const std::vector<WeldSegment>& pieces) {
    const std::vector<bool> all(pieces.size(), true);
    std::vector<bool> touching(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        touching[i] = !TouchingByEveryPair(pieces, i, SegmentEnd::Start, all).empty() ||
                      !TouchingByEveryPair(pieces, i, SegmentEnd::End, all).empty();
    }
    return touching;
}

// The pieces taking part are the live ones, and their lists hold every pair's touching among them.
void ExpectLivePiecesAndLists(const std::vector<WeldSegment>& pieces, const CPieceRelations& relations,
                              const std::vector<bool>& live, int round) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_EQ(relations.TakesPart(static_cast<int32_t>(i)), live[i])
            << "round " << round << " piece " << i;
        for (const SegmentEnd end : {SegmentEnd::Start, SegmentEnd::End}) {
            const std::vector<int32_t> expected =
                live[i] ? TouchingByEveryPair(pieces, i, end, live) : std::vector<int32_t>{};
            ASSERT_EQ(relations.ListAt(static_cast<int32_t>(i), end), expected)
                << "round " << round << " piece " << i << (end == SegmentEnd::Start ? " start" : " end");
        }
    }
}

// Calls check(pieces, relations, round) for rounds of random chains of up to mostPieces pieces, each
// related through the classes of its ends.
template <class Check> void ForRandomChains(unsigned seed, int rounds, size_t mostPieces, Check check) {
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        const std::vector<WeldSegment> pieces = RandomChains(random, 1 + random() % mostPieces);
        const CPieceEndClasses ends = ClassesOfPieceEnds(pieces);
        CPieceRelations relations(ends);
        check(pieces, relations, round);
    }
}

TEST(SegmentRelation, EachListHoldsThePiecesTouchingThatEndAscending) {
    ForRandomChains(1219, 40, 150,
                    [](const std::vector<WeldSegment>& pieces, CPieceRelations& relations, int round) {
                        ASSERT_EQ(relations.PieceCount(), pieces.size());
                        ExpectLivePiecesAndLists(pieces, relations, TouchingSomething(pieces), round);
                    });
}

TEST(SegmentRelation, PruningTakesOutEveryPieceWithAFreeEndUntilNoneIsLeft) {
    ForRandomChains(
        1220, 60, 120, [](const std::vector<WeldSegment>& pieces, CPieceRelations& relations, int round) {
            relations.PruneLoosePieces();
            // The slow fixed point: pieces that touch something, then out with any that has a free end.
            std::vector<bool> live = TouchingSomething(pieces);
            for (bool bRemoved = true; bRemoved;) {
                bRemoved = false;
                for (size_t i = 0; i < pieces.size(); ++i) {
                    if (live[i] && (TouchingByEveryPair(pieces, i, SegmentEnd::Start, live).empty() ||
                                    TouchingByEveryPair(pieces, i, SegmentEnd::End, live).empty())) {
                        live[i] = false;
                        bRemoved = true;
                    }
                }
            }
            ExpectLivePiecesAndLists(pieces, relations, live, round);
        });
}

TEST(SegmentRelation, GroupsAreTheConnectedPartsInOrderOfTheirLowestPiece) {
    // From a few pieces, mostly apart, to chains over the whole lattice; pruned every other round.
    ForRandomChains(35, 200, 120, [](const std::vector<WeldSegment>&, CPieceRelations& relations, int round) {
        if (round % 2 == 1) {
            relations.PruneLoosePieces();
        }
        ASSERT_EQ(relations.Groups(), GroupsByBreadthFirst(relations)) << "round " << round;
    });
}

} // namespace
