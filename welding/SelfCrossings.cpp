/*
 * Replaces an outline that touches itself by the groups of pieces left after cutting it there.
 * Contacts between segments that are not neighbours give each segment a sorted list of cuts, and
 * the pieces between the cuts then meet end to end at every cut. Where more than two ends meet,
 * pieces without an open side are removed, then repeated ones are dropped. The rest is gathered
 * into connected groups and stripped of loose chains. The steps share no state beyond the segment
 * arrays they pass on, and the cut lists match the segments by index.
 */
#include "welding/SelfCrossings.h"

#include "welding/InsideTests.h"
#include "welding/OutlineShape.h"
#include "welding/RepeatedPieces.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"

#include <algorithm>

namespace {

bool WithinWidenedBox(const WeldSegment& s, WeldPoint p) {
    // A crossing may count as a contact though it misses the other segment by up to
    // kNearMissDistance; this box holds it closer to both segments.
    const CellBox box = BoxOfSegment(s, kWeldTolerance);
    return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

// Cut points in increasing distance from the segment's start, each once.
void AddCut(std::vector<WeldPoint>& cuts, const WeldSegment& s, WeldPoint p) {
    // Several segments may pass through one point of s; a second cut there would leave a piece of
    // no length between the two.
    if (std::any_of(cuts.begin(), cuts.end(), [p](WeldPoint q) { return SamePoint(p, q); })) {
        return;
    }
    const double distance = Distance(s.Start(), p);
    // The new cut goes before the first one farther from the start: with cuts at distances 2 and
    // 7, one at 5 lands between them. CutAtContacts relies on this order.
    const auto place = std::find_if(cuts.begin(), cuts.end(),
                                    [&](WeldPoint q) { return Distance(s.Start(), q) > distance; });
    cuts.insert(place, p);
}

// The cut list of every segment; empty when the outline nowhere touches itself.
std::vector<std::vector<WeldPoint>> FindSelfContacts(const std::vector<WeldSegment>& segments,
                                                     bool& bTouching) {
    const size_t n = segments.size();
    std::vector<CCellIndex::Entry> entries;
    for (size_t i = 0; i < n; ++i) {
        entries.push_back({static_cast<int32_t>(i), BoxOfSegment(segments[i], 2.0 * kWeldTolerance)});
    }
    CCellIndex index(entries, static_cast<int32_t>(n), SegmentCellSize(segments));
    std::vector<std::vector<WeldPoint>> cuts(n);
    bTouching = false;
    for (size_t e = 0; e < n; ++e) {
        // Adding n first keeps the unsigned subtraction from wrapping at e = 0: with n = 4,
        // segment 0 has neighbours 3 and 1.
        const size_t before = (e + n - 1) % n;
        const size_t after = (e + 1) % n;
        for (const int32_t j : index.Query(BoxOfSegment(segments[e], 2.0 * kWeldTolerance))) {
            const size_t r = static_cast<size_t>(j);
            // Neighbours share a corner by construction, so their contact there says nothing about
            // the outline touching itself.
            if (r == e || r == before || r == after || !BoxesOverlap(segments[e], segments[r])) {
                continue;
            }
            const CSegmentContacts contacts = IntersectSegments(segments[e], segments[r]);
            if (contacts.empty() || !WithinWidenedBox(segments[e], contacts[0]) ||
                !WithinWidenedBox(segments[r], contacts[0])) {
                continue;
            }
            for (const WeldPoint x : contacts) {
                // A contact at a segment's own end needs no cut in it but still counts as
                // touching, since the outline may meet itself at a corner. Only the list of e is
                // filled here; r gets its own cuts when the outer loop reaches it.
                bTouching = true;
                if (!SamePoint(x, segments[e].Start()) && !SamePoint(x, segments[e].End())) {
                    AddCut(cuts[e], segments[e], x);
                }
            }
        }
    }
    return cuts;
}

std::vector<WeldSegment> CutAtContacts(const std::vector<WeldSegment>& segments,
                                       const std::vector<std::vector<WeldPoint>>& cuts) {
    std::vector<WeldSegment> pieces;
    for (size_t i = 0; i < segments.size(); ++i) {
        // A segment with n cuts gives n + 1 pieces: one from 0 to 10 cut at 3 and 7 becomes 0 to
        // 3, 3 to 7 and 7 to 10. Without cuts it passes through whole.
        WeldPoint from = segments[i].Start();
        for (const WeldPoint cut : cuts[i]) {
            pieces.push_back(WeldSegment::Line(from, cut));
            from = cut;
        }
        pieces.push_back(WeldSegment::Line(from, segments[i].End()));
    }
    return pieces;
}

bool TouchesAt(const WeldSegment& s, WeldPoint p) {
    return SamePoint(s.Start(), p) || SamePoint(s.End(), p);
}
bool Touch(const WeldSegment& a, const WeldSegment& b) {
    return TouchesAt(b, a.Start()) || TouchesAt(b, a.End());
}

// Removes the segments at points where more than two segments end whose outside is covered.
std::vector<WeldSegment> RemoveCoveredAtJunctions(const std::vector<WeldSegment>& segments) {
    CCellIndex ends = IndexEndPoints(segments);
    std::vector<bool> atJunction(segments.size(), false);
    bool bAnyJunction = false;
    for (const WeldSegment& s : segments) {
        for (const WeldPoint p : {s.Start(), s.End()}) {
            std::vector<int32_t> meeting;
            for (const int32_t j : ends.Query(BoxAroundPoint(p, kWeldTolerance))) {
                if (TouchesAt(segments[static_cast<size_t>(j)], p)) {
                    meeting.push_back(j);
                }
            }
            // The segment s touches its own end and is counted too, so an ordinary corner has two
            // meeting and only a third makes a junction.
            if (meeting.size() > 2) {
                bAnyJunction = true;
                for (const int32_t j : meeting) {
                    atJunction[static_cast<size_t>(j)] = true;
                }
            }
        }
    }
    if (!bAnyJunction) {
        return segments;
    }
    // The box is made from all the segments before any is removed, so whether one is kept does not
    // depend on the order of the loop.
    const OutlineBox box = MakeOutlineBox(segments);
    std::vector<WeldSegment> kept;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!atJunction[i] || SideIsOpen(box, i)) {
            kept.push_back(segments[i]);
        }
    }
    return kept;
}

// A segment touching the rest of its group at one end only, or nullopt.
std::optional<size_t> LooseEnd(const std::vector<WeldSegment>& group) {
    for (size_t i = 0; i < group.size(); ++i) {
        const auto touches = [&](WeldPoint p) {
            for (size_t j = 0; j < group.size(); ++j) {
                if (j != i && TouchesAt(group[j], p)) {
                    return true;
                }
            }
            return false;
        };
        // A segment touched at neither end is not reported, so a lone one stays in the group and
        // the caller must judge by the group's size.
        if (touches(group[i].Start()) != touches(group[i].End())) {
            return i;
        }
    }
    return std::nullopt;
}

// The groups of segments connected through shared end points, in the order they are gathered, loose
// chains dropped; groups of two or fewer segments are left out.
std::vector<WeldLoop> Regroup(const std::vector<WeldSegment>& segments) {
    std::vector<bool> taken(segments.size(), false);
    CCellIndex ends = IndexEndPoints(segments);
    std::vector<WeldLoop> outlines;
    for (size_t first = 0; first < segments.size(); ++first) {
        if (taken[first]) {
            continue;
        }
        std::vector<size_t> members{first};
        taken[first] = true;
        // The list serves as the queue of the search: it grows while it is walked, hence the index
        // instead of iterators. Marking a segment taken as it is added keeps it from joining
        // twice.
        for (size_t k = 0; k < members.size(); ++k) {
            const WeldSegment& s = segments[members[k]];
            for (const WeldPoint p : {s.Start(), s.End()}) {
                for (const int32_t j : ends.Query(BoxAroundPoint(p, kWeldTolerance))) {
                    const size_t other = static_cast<size_t>(j);
                    if (!taken[other] && Touch(s, segments[other])) {
                        taken[other] = true;
                        members.push_back(other);
                    }
                }
            }
        }
        if (members.size() <= 2) {
            continue;
        }
        std::vector<WeldSegment> group;
        for (const size_t m : members) {
            group.push_back(segments[m]);
        }
        // Removing one loose segment can loosen the next, so the search restarts each time. An
        // open chain of three loses its first, then its second, and the last, now touching
        // nothing, falls to the size check below. Each round shortens the group, so the loop ends.
        while (const auto loose = LooseEnd(group)) {
            group.erase(group.begin() + static_cast<std::ptrdiff_t>(*loose));
        }
        if (group.size() > 2) {
            WeldLoop outline;
            for (const WeldSegment& s : group) {
                outline.Append(s);
            }
            outlines.push_back(std::move(outline));
        }
    }
    return outlines;
}

} // namespace

void CleanSelfCrossings(WeldLoop moved, std::vector<WeldLoop>& output) {
    // This must come first: a line of no length between two segments would stop them being
    // neighbours by index, and their common corner would be taken for a contact. The cut lists are
    // also indexed by the segments left after it.
    RemoveZeroLengthLines(moved);
    bool bTouching = false;
    const auto cuts = FindSelfContacts(moved.Segments(), bTouching);
    if (!bTouching) {
        output.push_back(std::move(moved));
        return;
    }
    // Cutting comes before the junction test because a crossing in the middle of two segments has
    // no ends to count; once cut, four pieces end there.
    const std::vector<WeldSegment> pieces =
        DropRepeatedPieces(RemoveCoveredAtJunctions(CutAtContacts(moved.Segments(), cuts)));
    std::vector<WeldLoop> outlines = Regroup(pieces);
    // When no group survives, the outline goes out uncut, so the call appends at least one outline
    // in every case. It is still whole here, as the steps above worked on separate arrays of
    // pieces.
    if (outlines.empty()) {
        output.push_back(std::move(moved));
        return;
    }
    for (WeldLoop& outline : outlines) {
        output.push_back(std::move(outline));
    }
}
