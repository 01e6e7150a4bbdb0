#include "welding/SegmentRelation.h"

#include "welding/KindDispatch.h"
#include "welding/SegmentBoxes.h"

#include <algorithm>
#include <deque>
#include <iterator>

namespace {

void EraseFirst(std::vector<int32_t>& list, int32_t nId) {
    const auto found = std::find(list.begin(), list.end(), nId);
    if (found != list.end()) {
        list.erase(found);
    }
}

bool IsLoose(const std::optional<SegmentRelation>& relation) {
    return relation && (relation->startList.empty() || relation->endList.empty());
}

} // namespace

RelationArray RelatePieces(const std::vector<WeldSegment>& pieces) {
    CCellIndex ends = IndexEndPoints(pieces);
    RelationArray relations(pieces.size());
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < pieces.size(); ++i) {
        candidates = ends.Query(BoxAroundPoint(pieces[i].Start(), kWeldTolerance));
        const std::vector<int32_t>& nearEnd = ends.Query(BoxAroundPoint(pieces[i].End(), kWeldTolerance));
        const size_t nearStart = candidates.size();
        candidates.insert(candidates.end(), nearEnd.begin(), nearEnd.end());
        std::inplace_merge(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(nearStart),
                           candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        SegmentRelation relation;
        for (const int32_t j : candidates) {
            if (static_cast<size_t>(j) == i) {
                continue;
            }
            const uint32_t bits = RelateByKind(pieces[i], pieces[static_cast<size_t>(j)]);
            if (bits & kTouchesStart) {
                relation.startList.push_back(j);
            }
            if (bits & kTouchesEnd) {
                relation.endList.push_back(j);
            }
        }
        if (!relation.startList.empty() || !relation.endList.empty()) {
            relations[i] = std::move(relation);
        }
    }
    return relations;
}

void PruneLoosePieces(RelationArray& relations) {
    // Touching is mutual, so a removed piece is found in the lists of exactly the pieces of its own lists;
    // the pieces left at the end are the same whatever order they go in.
    std::deque<int32_t> loose;
    for (size_t i = 0; i < relations.size(); ++i) {
        if (IsLoose(relations[i])) {
            loose.push_back(static_cast<int32_t>(i));
        }
    }
    while (!loose.empty()) {
        const int32_t nId = loose.front();
        loose.pop_front();
        std::optional<SegmentRelation>& removed = relations[static_cast<size_t>(nId)];
        if (!removed) {
            continue;
        }
        std::vector<int32_t> touching = std::move(removed->startList);
        touching.insert(touching.end(), removed->endList.begin(), removed->endList.end());
        removed.reset();
        for (const int32_t other : touching) {
            std::optional<SegmentRelation>& relation = relations[static_cast<size_t>(other)];
            if (!relation) {
                continue;
            }
            EraseFirst(relation->startList, nId);
            EraseFirst(relation->endList, nId);
            if (IsLoose(relation)) {
                loose.push_back(other);
            }
        }
    }
}

std::vector<std::vector<int32_t>> GroupPieces(const RelationArray& relations) {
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
