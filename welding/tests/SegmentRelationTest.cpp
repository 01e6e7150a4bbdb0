// Grouping related pieces, against a plain breadth-first reading of the relation lists on random
// mutual relations.

#include "welding/SegmentRelation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace {

std::vector<std::vector<int32_t>> GroupsByBreadthFirst(const RelationArray& relations) {
    std::vector<std::vector<int32_t>> groups;
    std::vector<bool> grouped(relations.size(), false);
    for (size_t root = 0; root < relations.size(); ++root) {
        if (!relations[root] || grouped[root]) {
            continue;
        }
        std::vector<int32_t> members{static_cast<int32_t>(root)};
        grouped[root] = true;
        for (size_t k = 0; k < members.size(); ++k) {
            const SegmentRelation& relation = *relations[static_cast<size_t>(members[k])];
            for (const auto* list : {&relation.startList, &relation.endList}) {
                for (const int32_t other : *list) {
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

// Mutual links between random pieces; pieces without links keep an empty slot.
RelationArray RandomRelations(std::mt19937& random, size_t pieceCount, size_t linkCount) {
    RelationArray relations(pieceCount);
    for (size_t k = 0; k < linkCount; ++k) {
        const auto a = static_cast<int32_t>(random() % pieceCount);
        const auto b = static_cast<int32_t>(random() % pieceCount);
        if (a == b) {
            continue;
        }
        const bool bAtStartOfA = random() % 2 == 0, bAtStartOfB = random() % 2 == 0;
        for (const auto& [from, to, bAtStart] :
             {std::tuple{a, b, bAtStartOfA}, std::tuple{b, a, bAtStartOfB}}) {
            auto& relation = relations[static_cast<size_t>(from)];
            if (!relation) {
                relation.emplace();
            }
            relation->ListAt(bAtStart ? SegmentEnd::Start : SegmentEnd::End).push_back(to);
        }
    }
    for (auto& relation : relations) {
        if (relation) {
            std::sort(relation->startList.begin(), relation->startList.end());
            std::sort(relation->endList.begin(), relation->endList.end());
        }
    }
    return relations;
}

TEST(SegmentRelation, GroupsAreTheConnectedPartsInOrderOfTheirLowestPiece) {
    std::mt19937 random(35);
    for (int round = 0; round < 200; ++round) {
        const size_t pieceCount = 1 + random() % 120;
        // From mostly single pieces to one group holding nearly everything.
        const size_t linkCount = random() % (2 * pieceCount);
        const RelationArray relations = RandomRelations(random, pieceCount, linkCount);
        ASSERT_EQ(GroupPieces(relations), GroupsByBreadthFirst(relations)) << "round " << round;
    }
}

} // namespace
