// Relating pieces, against the touching test of every pair; grouping them, against a plain breadth-first
// reading of the relation lists on random mutual relations.

#include "welding/SegmentRelation.h"

#include "welding/KindDispatch.h"
#include "welding/tests/RandomChains.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace {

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

// Mutual links between random pieces; pieces without links take no part.
CPieceRelations RandomRelations(std::mt19937& random, size_t pieceCount, size_t linkCount) {
    // The start and end list of every piece.
    std::vector<std::array<std::vector<int32_t>, 2>> lists(pieceCount);
    for (size_t k = 0; k < linkCount; ++k) {
        const auto a = static_cast<int32_t>(random() % pieceCount);
        const auto b = static_cast<int32_t>(random() % pieceCount);
        if (a == b) {
            continue;
        }
        const bool bAtStartOfA = random() % 2 == 0, bAtStartOfB = random() % 2 == 0;
        for (const auto& [from, to, bAtStart] :
             {std::tuple{a, b, bAtStartOfA}, std::tuple{b, a, bAtStartOfB}}) {
            lists[static_cast<size_t>(from)][bAtStart ? 0 : 1].push_back(to);
        }
    }
    CPieceRelations relations;
    for (auto& [startList, endList] : lists) {
        std::sort(startList.begin(), startList.end());
        std::sort(endList.begin(), endList.end());
        relations.AddPiece(startList, endList);
    }
    return relations;
}

TEST(SegmentRelation, GroupsAreTheConnectedPartsInOrderOfTheirLowestPiece) {
    std::mt19937 random(35);
    for (int round = 0; round < 200; ++round) {
        const size_t pieceCount = 1 + random() % 120;
        // From mostly single pieces to one group holding nearly everything.
        const size_t linkCount = random() % (2 * pieceCount);
        const CPieceRelations relations = RandomRelations(random, pieceCount, linkCount);
        ASSERT_EQ(GroupPieces(relations), GroupsByBreadthFirst(relations)) << "round " << round;
    }
}

TEST(SegmentRelation, EachListHoldsThePiecesTouchingThatEndAscending) {
    std::mt19937 random(1219);
    for (int round = 0; round < 40; ++round) {
        const std::vector<WeldSegment> pieces = RandomChains(random, 1 + random() % 150);
        const CPieceRelations relations = RelatePieces(pieces, ClassesOfPieceEnds(pieces));
        ASSERT_EQ(relations.PieceCount(), pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (const SegmentEnd end : {SegmentEnd::Start, SegmentEnd::End}) {
                std::vector<int32_t> expected;
                for (size_t j = 0; j < pieces.size(); ++j) {
                    if (j != i && TouchesEndByKind(pieces[i], end, pieces[j])) {
                        expected.push_back(static_cast<int32_t>(j));
                    }
                }
                const auto list = relations.ListAt(static_cast<int32_t>(i), end);
                ASSERT_EQ(std::vector<int32_t>(list.begin(), list.end()), expected)
                    << "round " << round << " piece " << i << (end == SegmentEnd::Start ? " start" : " end");
            }
        }
    }
}

} // namespace
