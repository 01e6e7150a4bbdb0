#include "welding/SegmentRelation.h"

#include "welding/KindDispatch.h"
#include "welding/SegmentBoxes.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <utility>

namespace {

void EraseFirst(CPieceList& list, int32_t nId) {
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
    std::vector<int32_t> nearStart;
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < pieces.size(); ++i) {
        nearStart = ends.Query(BoxAroundPoint(pieces[i].Start(), kWeldTolerance));
        const std::vector<int32_t>& nearEnd = ends.Query(BoxAroundPoint(pieces[i].End(), kWeldTolerance));
        candidates.clear();
        std::set_union(nearStart.begin(), nearStart.end(), nearEnd.begin(), nearEnd.end(),
                       std::back_inserter(candidates));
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
    std::vector<int32_t> touching;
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
        touching.assign(removed->startList.begin(), removed->startList.end());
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

namespace {

// Union-find over piece ids, with path halving.
int32_t FindRoot(std::vector<int32_t>& parents, int32_t nId) {
    while (parents[static_cast<size_t>(nId)] != nId) {
        parents[static_cast<size_t>(nId)] = parents[static_cast<size_t>(parents[static_cast<size_t>(nId)])];
        nId = parents[static_cast<size_t>(nId)];
    }
    return nId;
}

} // namespace

std::vector<std::vector<int32_t>> GroupPieces(const RelationArray& relations) {
    // Touching is mutual, so the groups are the connected parts of the relation; joining them in index
    // order reads the lists once, front to back, and hands out each group's members ascending.
    std::vector<int32_t> parents(relations.size());
    for (size_t i = 0; i < relations.size(); ++i) {
        parents[i] = static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < relations.size(); ++i) {
        if (!relations[i]) {
            continue;
        }
        // The root of i is known after each joining: it is the lower of the two roots joined.
        int32_t root = FindRoot(parents, static_cast<int32_t>(i));
        for (const auto* list : {&relations[i]->startList, &relations[i]->endList}) {
            for (const int32_t other : *list) {
                const int32_t otherRoot = FindRoot(parents, other);
                // The lower id stays the root, so a root is its group's lowest piece.
                parents[static_cast<size_t>(std::max(root, otherRoot))] = std::min(root, otherRoot);
                root = std::min(root, otherRoot);
            }
        }
    }
    std::vector<std::vector<int32_t>> groups;
    std::vector<int32_t> groupOfRoot(relations.size(), -1);
    for (size_t i = 0; i < relations.size(); ++i) {
        if (!relations[i]) {
            continue;
        }
        const size_t root = static_cast<size_t>(FindRoot(parents, static_cast<int32_t>(i)));
        if (groupOfRoot[root] < 0) {
            groupOfRoot[root] = static_cast<int32_t>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(groupOfRoot[root])].push_back(static_cast<int32_t>(i));
    }
    return groups;
}
