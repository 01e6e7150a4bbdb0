/*
 * Tests a point or a segment against an outline by sending a ray along an axis from before the
 * outline's box to the point or the segment's middle. Lines that may meet the ray are filtered by
 * CanCross, then JudgeContact tells a real crossing from a mere touch at a corner. The point test
 * takes the parity of the crossings, while the segment test sums their directions. Corners are
 * followed through the array, so segments must stand in outline order, and the box points at them
 * rather than holding a copy.
 */
#include "welding/InsideTests.h"

#include "welding/SegmentTests.h"
#include "welding/WeldVector.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Ray {
    WeldSegment line;
    bool bVertical;
};

// Only the x extent decides, so the ray has to run along an axis for Along and Across to fit it.
Ray MakeRay(WeldPoint start, WeldPoint end) {
    return {WeldSegment::Line(start, end), std::fabs(end.x - start.x) < kWeldTolerance};
}

double Along(const Ray& ray, WeldPoint p) {
    return ray.bVertical ? p.y : p.x;
}
double Across(const Ray& ray, WeldPoint p) {
    return ray.bVertical ? p.x : p.y;
}

// A cheap filter before the intersection. Only the far end is checked along the ray, as the ray
// starts before the outline's box.
bool IsCandidate(const Ray& ray, const WeldSegment& r) {
    const double end = Along(ray, ray.line.End());
    const double level = Across(ray, ray.line.End());
    const double a = Across(ray, r.Start());
    const double b = Across(ray, r.End());
    const bool bReaches =
        Along(ray, r.Start()) < end + kWeldTolerance || Along(ray, r.End()) < end + kWeldTolerance;
    const bool bStraddles = (a < level + kWeldTolerance && b > level - kWeldTolerance) ||
                            (b < level + kWeldTolerance && a > level - kWeldTolerance);
    return bReaches && bStraddles;
}

bool WithinWidenedBox(const WeldSegment& s, WeldPoint p) {
    return p.x >= std::min(s.Start().x, s.End().x) - kWeldTolerance &&
           p.x <= std::max(s.Start().x, s.End().x) + kWeldTolerance &&
           p.y >= std::min(s.Start().y, s.End().y) - kWeldTolerance &&
           p.y <= std::max(s.Start().y, s.End().y) + kWeldTolerance;
}

// The sign of the side of the ray a segment lies on, judged from its start (its end when the start
// lies along the ray); nullopt when the ray or that vector is too short to judge.
std::optional<int> SideOf(const Ray& ray, const WeldSegment& s) {
    const WeldPoint direction = Minus(ray.line.End(), ray.line.Start());
    const WeldSegment toStart = WeldSegment::Line(ray.line.Start(), s.Start());
    // At a corner on the ray, the segment ending there is judged by its start, but the one leaving
    // has its start on the ray and is judged by its end.
    const WeldPoint v = DirectionsParallel(toStart, ray.line) ? Minus(s.End(), ray.line.Start())
                                                              : Minus(s.Start(), ray.line.Start());
    if (Length(direction) < kWeldTolerance || Length(v) < kWeldTolerance) {
        return std::nullopt;
    }
    return Cross(direction, v) > 0.0 ? 1 : -1;
}

enum class ContactKind { None, Inside, AtEndCrossing, AtEndSameSide, AtEndUnjudged };
struct RayContact {
    ContactKind kind = ContactKind::None;
    WeldPoint point;
    // The first later segment not parallel to the ray; set only for the AtEnd kinds.
    size_t next = 0;
};

// The contact of candidate r (not parallel to the ray) by the crossing rules shared by both tests.
RayContact JudgeContact(const std::vector<WeldSegment>& segments, size_t ri, const Ray& ray) {
    const WeldSegment& r = segments[ri];
    const CSegmentContacts contacts = IntersectSegments(r, ray.line);
    if (contacts.size() != 1 || !WithinWidenedBox(r, contacts[0])) {
        return {};
    }
    const WeldPoint x = contacts[0];
    // A corner is judged from the segment that ends there; taking it from the one that starts
    // there as well would count it twice.
    if (SamePoint(x, r.Start())) {
        return {};
    }
    if (!SamePoint(x, r.End())) {
        return {ContactKind::Inside, x, 0};
    }
    size_t next = (ri + 1) % segments.size();
    // Segments running along the ray say nothing about sides, so they are skipped until the
    // outline leaves the ray. A run reaching past the ray's end gives no contact, and coming round
    // to r again ends the search.
    while (DirectionsParallel(segments[next], ray.line)) {
        const WeldSegment& skipped = segments[next];
        if (std::max(Along(ray, skipped.Start()), Along(ray, skipped.End())) > Along(ray, ray.line.End())) {
            return {};
        }
        next = (next + 1) % segments.size();
        if (next == ri) {
            return {};
        }
    }
    const auto sideOfR = SideOf(ray, r);
    const auto sideOfNext = SideOf(ray, segments[next]);
    if (!sideOfR || !sideOfNext) {
        return {ContactKind::AtEndUnjudged, x, next};
    }
    // An outline that comes from one side and leaves to the other crosses the ray; a peak that
    // only touches it stays on one side.
    return {*sideOfR != *sideOfNext ? ContactKind::AtEndCrossing : ContactKind::AtEndSameSide, x, next};
}

bool CanCross(const Ray& ray, const WeldSegment& r) {
    return r.IsLine() && IsCandidate(ray, r) && !DirectionsParallel(r, ray.line);
}

// +1 or -1 by the turn from the ray to r's direction; 0 when either is too short to have one.
int InsideSign(const Ray& ray, const WeldSegment& r) {
    const WeldPoint u = Minus(ray.line.End(), ray.line.Start());
    const WeldPoint v = Minus(r.End(), r.Start());
    if (Length(u) < kWeldTolerance || Length(v) < kWeldTolerance) {
        return 0;
    }
    return Cross(u, v) / (Length(u) * Length(v)) > 0.0 ? 1 : -1;
}

} // namespace

// Without any line the bounds stay infinite and inverted, which does no harm as the tests pass
// over other kinds too.
OutlineBox MakeOutlineBox(const std::vector<WeldSegment>& segments) {
    OutlineBox box{&segments, INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const WeldSegment& s : segments) {
        if (!s.IsLine()) {
            continue;
        }
        for (const WeldPoint p : {s.Start(), s.End()}) {
            box.minX = std::min(box.minX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxX = std::max(box.maxX, p.x);
            box.maxY = std::max(box.maxY, p.y);
        }
    }
    return box;
}

bool PointInOutline(const OutlineBox& box, WeldPoint p) {
    const std::vector<WeldSegment>& segments = *box.pSegments;
    const Ray ray = MakeRay({box.minX - 0.5 * (box.maxX - box.minX), p.y}, p);
    size_t crossings = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!CanCross(ray, segments[i])) {
            continue;
        }
        const ContactKind kind = JudgeContact(segments, i, ray).kind;
        if (kind == ContactKind::Inside || kind == ContactKind::AtEndCrossing) {
            ++crossings;
        }
    }
    // In a square from 0 to 10, the ray to (5, 5) starts at x = -5 and crosses one side, so the
    // point is inside; the ray to (15, 5) crosses two.
    return crossings % 2 == 1;
}

bool SideIsOpen(const OutlineBox& box, size_t segmentIndex) {
    const std::vector<WeldSegment>& segments = *box.pSegments;
    const WeldSegment& tested = segments[segmentIndex];
    const WeldPoint d = Minus(tested.End(), tested.Start());
    if (Length(d) < kWeldTolerance) {
        return false;
    }
    const WeldPoint middle{(tested.Start().x + tested.End().x) / 2.0,
                           (tested.Start().y + tested.End().y) / 2.0};
    // The ray takes the axis that meets the segment more squarely: a direction of (1, 4) gets a
    // horizontal ray, so the two are never near parallel.
    const Ray ray = std::fabs(d.y) > std::fabs(d.x)
                        ? MakeRay({box.minX - 0.5 * (box.maxX - box.minX), middle.y}, middle)
                        : MakeRay({middle.x, box.minY - 0.5 * (box.maxY - box.minY)}, middle);
    int sum = 0;
    std::vector<size_t> equal;
    for (size_t i = 0; i < segments.size(); ++i) {
        const WeldSegment& r = segments[i];
        // Segments equal to the tested one pass through the ray's end, so they are set aside and
        // weighed after the others.
        if (i == segmentIndex || SegmentsEqual(r, tested)) {
            if (i != segmentIndex) {
                equal.push_back(i);
            }
            continue;
        }
        if (!CanCross(ray, r)) {
            continue;
        }
        const RayContact contact = JudgeContact(segments, i, ray);
        if (contact.kind == ContactKind::None || Along(ray, contact.point) > Along(ray, middle)) {
            continue;
        }
        if (contact.kind == ContactKind::Inside) {
            sum += InsideSign(ray, r);
        } else if (contact.kind != ContactKind::AtEndSameSide) {
            // The direction across the whole corner, from r's start to the end of the next
            // segment, gives the sign, whatever parallel run lies between. Unjudged corners count
            // here, though not in PointInOutline.
            const WeldPoint toNextEnd = Minus(segments[contact.next].End(), r.Start());
            sum += Cross(Minus(ray.line.End(), ray.line.Start()), toNextEnd) > 0.0 ? 1 : -1;
        }
    }
    // Equal segments can only cancel a sum that is not zero: 1 with an equal segment of -1 becomes
    // open, while a sum of 0 stays open whatever they are.
    if (sum != 0) {
        for (const size_t i : equal) {
            sum += InsideSign(ray, segments[i]);
        }
    }
    // For a plain square the left side has nothing before it and is open; the ray to the right
    // side crosses the left one first, so that side is not.
    return sum == 0;
}
