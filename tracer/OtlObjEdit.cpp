// The geometry of the outline's editing: segment hits, deleting and adding break points, and
// turning segments straight or curved.

#include "platform/Prompter.h"
#include "tracer/CurveMath.h"
#include "tracer/OtlObj.h"
#include "tracer/Vector.h"

#include <algorithm>
#include <cmath>

namespace {

double Distance(CPathPoint a, CPathPoint b) {
    return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

// Whether the point lies within the tolerance of the line from a to b, between its ends; the
// projection onto the line on a hit.
bool NearLine(CPathPoint a, CPathPoint b, CPathPoint pt, double nTolerance, CPathPoint* pProjection) {
    const double nLength = Distance(a, b);
    // A line without length gets the direction (1,0) to avoid a division by zero; a point then
    // hits only if it has the same x and its y is within the tolerance.
    const double ux = nLength > 0 ? (b.x - a.x) / nLength : 1.0;
    const double uy = nLength > 0 ? (b.y - a.y) / nLength : 0.0;
    // The offset from a is split into a distance down the line and a signed distance from it. For
    // the line (0,0) to (10,0) and the point (4,3) these are 4 and 3: a hit at tolerance 3,
    // projected to (4,0).
    const double along = (pt.x - a.x) * ux + (pt.y - a.y) * uy;
    const double across = -(pt.x - a.x) * uy + (pt.y - a.y) * ux;
    if (along < 0 || along > nLength || std::abs(across) > nTolerance)
        return false;
    if (pProjection)
        *pProjection = {RoundHalfAway(a.x + along * ux), RoundHalfAway(a.y + along * uy)};
    return true;
}

// The types stand in entry order, first control, second control, end, so copying them from a
// segment's first control onwards retypes the whole segment.
constexpr uint8_t kStraightTypes[3] = {PathType::kStraight | PathType::kFirstControl,
                                       PathType::kStraight | PathType::kSecondControl, PathType::kStraight};
constexpr uint8_t kCurveTypes[3] = {PathType::kCurve | PathType::kFirstControl,
                                    PathType::kCurve | PathType::kSecondControl, PathType::kCurve};

} // namespace

CPathPoint COtlObj::BezierPoint(const CPathPoint* p, double t) {
    const double u = 1 - t;
    // The four weights add up to 1; t = 0 gives p[0] and t = 1 gives p[3].
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    return {RoundHalfAway(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x),
            RoundHalfAway(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y)};
}

// Both handles lie parallel to the line from a to c, so the curve passes b without a corner, and
// each is half as long as the way to its neighbour. For a (0,0), b (10,10) and c (20,0) they are
// (3,10) and (17,10). If a and c coincide there is no direction, and both stay on b.
void COtlObj::SmoothHandles(CPathPoint a, CPathPoint b, CPathPoint c, CPathPoint& toA, CPathPoint& toC) {
    const double nAC = Distance(a, c);
    toA = toC = b;
    if (nAC == 0)
        return;
    const double kA = Distance(a, b) / 2 / nAC, kC = Distance(b, c) / 2 / nAC;
    toA = {b.x + RoundHalfAway((a.x - c.x) * kA), b.y + RoundHalfAway((a.y - c.y) * kA)};
    toC = {b.x + RoundHalfAway((c.x - a.x) * kC), b.y + RoundHalfAway((c.y - a.y) * kC)};
}

CPathPoint COtlObj::SolveControl(CPathPoint p0, CPathPoint p3, CPathPoint g, CPathPoint other, bool bFirst) {
    const double d0 = Distance(g, p0), d3 = Distance(g, p3);
    // The share of the distances estimates where on the curve g lies, and the Bézier equation is
    // then solved for the one unknown control. The 0.5 keeps t off 0 and 1, where kOwn would be 0.
    // With p0 (0,0), p3 (8,0), g (4,3) and other (6,4), t is 0.5 and the first control comes out
    // as (2,4).
    const double t = d0 == 0 || d3 == 0 ? 0.5 : d0 / (d0 + d3);
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    const double kOther = bFirst ? b2 : b1, kOwn = bFirst ? b1 : b2;
    return {RoundHalfAway((g.x - b0 * p0.x - b3 * p3.x - kOther * other.x) / kOwn),
            RoundHalfAway((g.y - b0 * p0.y - b3 * p3.y - kOther * other.y) / kOwn)};
}

// Returns the second control of the first segment hit and moves pt onto that segment; on a miss it
// returns -1 and leaves pt alone. Callers count from the second control to reach the segment's
// other entries.
int32_t COtlObj::HitSegment(CPathPoint& pt, int32_t nTolerance) const {
    const double nTol = std::max(nTolerance, 1);
    int32_t nStart = 0;
    for (const int32_t nLength : m_loopLength) {
        for (int32_t s = nStart; s + 3 < nStart + nLength; s += 3) {
            const CPathPoint* p = &m_points[static_cast<size_t>(s)];
            if (!PathType::IsCurve(m_types[static_cast<size_t>(s) + 3])) {
                if (NearLine(p[0], p[3], pt, nTol, &pt))
                    return s + 2;
                continue;
            }
            const int32_t nMinX = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
            const int32_t nMaxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
            const int32_t nMinY = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
            const int32_t nMaxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
            // The curve stays within the box of its four points, so a point farther off than the
            // tolerance needs no walk along it.
            if (pt.x < nMinX - nTol || pt.x > nMaxX + nTol || pt.y < nMinY - nTol || pt.y > nMaxY + nTol)
                continue;
            // The curve is tested as short chords over 0.01 of t. Each starts 0.002 before the
            // last one ended (0 to 0.01, 0.008 to 0.018), so that a point beside a joint does not
            // fall between two chords.
            for (double t0 = 0, t1 = 0.01;; t0 = t1 - 0.002, t1 = t0 + 0.01) {
                const bool bLast = t1 >= 1;
                t1 = std::min(t1, 1.0);
                if (NearLine(BezierPoint(p, t0), BezierPoint(p, t1), pt, nTol, nullptr)) {
                    if (bLast)
                        break;
                    pt = BezierPoint(p, (t0 + t1) / 2);
                    return s + 2;
                }
                if (bLast)
                    break;
            }
        }
        nStart += nLength;
    }
    return -1;
}

void COtlObj::DeleteBreak(int32_t nIndex, CPrompter& prompter) {
    if (nIndex < 0 || nIndex >= GetCount() || PathType::IsControl(m_types[static_cast<size_t>(nIndex)]))
        return;
    const auto [s, nLength] = LoopOf(nIndex);
    const auto erase = [&](int32_t nFrom, int32_t nCount) {
        m_types.erase(m_types.begin() + nFrom, m_types.begin() + nFrom + nCount);
        m_points.erase(m_points.begin() + nFrom, m_points.begin() + nFrom + nCount);
    };
    // Seven entries are a start and two segments. Taking a break away would leave a single
    // segment, so the whole loop goes instead, unless it is the only one.
    if (nLength <= 7) {
        if (m_loopLength.size() == 1) {
            prompter.MessageBox("Letzte Schleife kann nicht entfernt werden.", PromptButtons::ok,
                                PromptIcon::exclamation);
            return;
        }
        if (prompter.MessageBox("Beim Löschen geht die Krümmung verloren. Durchführen?", PromptButtons::yesNo,
                                PromptIcon::question) != IDYES)
            return;
        erase(s, nLength);
        BuildLoopIndex();
        return;
    }
    // The merged segment: its first control, second control and end entry after the merge.
    int32_t nFirst = 0;
    CPathPoint removed;
    bool bInStraight = false, bOutStraight = false;
    // Both kinds must be read before the erase shifts the entries. What goes is the break with the
    // control on either side: for nIndex 3 entries 2, 3 and 4, after which the old entries 5 and 6
    // follow entry 1 and complete the merged segment.
    if (nIndex != s && nIndex != s + nLength - 1) {
        removed = m_points[static_cast<size_t>(nIndex)];
        bInStraight = !PathType::IsCurve(m_types[static_cast<size_t>(nIndex)]);
        bOutStraight = !PathType::IsCurve(m_types[static_cast<size_t>(nIndex) + 3]);
        erase(nIndex - 1, 3);
        nFirst = nIndex - 2;
    } else {
        const int32_t nLast = s + nLength - 1;
        removed = m_points[static_cast<size_t>(s)];
        bInStraight = !PathType::IsCurve(m_types[static_cast<size_t>(nLast)]);
        bOutStraight = !PathType::IsCurve(m_types[static_cast<size_t>(s) + 3]);
        // The break is stored at both ends of the loop, so the last segment is folded into the
        // first. In a loop of 10 entries from 0, entries 6 and 7 are copied to 0 and 1 and entries
        // 7 to 9 erased; entry 6 is then the last and equals the new start.
        m_points[static_cast<size_t>(s)] = m_points[static_cast<size_t>(nLast) - 3];
        m_points[static_cast<size_t>(s) + 1] = m_points[static_cast<size_t>(nLast) - 2];
        erase(nLast - 2, 3);
        nFirst = s + 1;
    }
    const size_t f = static_cast<size_t>(nFirst);
    if (bInStraight && bOutStraight) {
        // The points need no change: the controls left over already lie on the ends of the merged
        // segment.
        std::copy(std::begin(kStraightTypes), std::end(kStraightTypes), m_types.begin() + nFirst);
    } else {
        std::copy(std::begin(kCurveTypes), std::end(kCurveTypes), m_types.begin() + nFirst);
        const CPathPoint start = m_points[f - 1], end = m_points[f + 2];
        // The control that came from a straight segment lies on its end and gives no curvature, so
        // it is solved anew to lead the curve through the removed point. Between two curves the
        // remaining controls keep their places up to the clamping.
        if (bInStraight)
            m_points[f] = SolveControl(start, end, removed, m_points[f + 1], true);
        else if (bOutStraight)
            m_points[f + 1] = SolveControl(start, end, removed, m_points[f], false);
        for (size_t k = f; k <= f + 1; ++k)
            CVECTOR::ClampControlPoint(start, m_points[k], 8, 8, m_nCanvasWidth - 8, m_nCanvasHeight - 8);
    }
    BuildLoopIndex();
}

COtlObj::CSegmentAt COtlObj::SegmentAt(int32_t nSecondControl) const {
    const auto [s, nLength] = LoopOf(nSecondControl);
    const int32_t nFirst = nSecondControl - 1;
    const int32_t nSegments = (nLength - 1) / 3;
    const int32_t nOrdinal = (nFirst - s - 1) / 3;
    // Adding nSegments before the remainder lets the ordinal -1 wrap to the last segment. In a
    // loop of 10 entries from 0, second control 2 has ordinal 0, and the first controls of its
    // neighbours are 7 and 4.
    const auto firstOf = [&](int32_t k) { return s + 1 + 3 * ((k + nSegments) % nSegments); };
    return {nFirst, firstOf(nOrdinal - 1), firstOf(nOrdinal + 1)};
}

bool COtlObj::InsertBreak(CPathPoint pt, int32_t nTolerance, bool bTestOnly) {
    const int32_t h = HitSegment(pt, nTolerance);
    if (h < 0 || bTestOnly)
        return h >= 0;
    const size_t k = static_cast<size_t>(h);
    const bool bCurve = PathType::IsCurve(m_types[k + 1]);
    const uint8_t* pTypes = bCurve ? kCurveTypes : kStraightTypes;
    // HitSegment has already moved pt onto the segment. For a straight one both new controls stay
    // on the break.
    CPathPoint toStart = pt, toEnd = pt;
    if (bCurve) {
        SmoothHandles(m_points[k - 2], pt, m_points[k + 1], toStart, toEnd);
        CVECTOR::ClampControlPoint(m_points[k - 2], toStart, 0, 0, m_nCanvasWidth, m_nCanvasHeight);
        CVECTOR::ClampControlPoint(pt, toEnd, 0, 0, m_nCanvasWidth, m_nCanvasHeight);
    }
    // The new entries go in before the old second control, which thus ends the second half: for h
    // = 2 they take 2 to 4, and the old 2 and 3 become 5 and 6. Hence the order second control,
    // break, first control.
    m_types.insert(m_types.begin() + h, {pTypes[1], pTypes[2], pTypes[0]});
    m_points.insert(m_points.begin() + h, {toStart, pt, toEnd});
    BuildLoopIndex();
    return true;
}

bool COtlObj::ToggleSegmentKind(CPathPoint pt, int32_t nTolerance, bool bTestOnly) {
    const int32_t h = HitSegment(pt, nTolerance);
    if (h < 0 || bTestOnly)
        return h >= 0;
    const CSegmentAt seg = SegmentAt(h);
    const size_t f = static_cast<size_t>(seg.nFirst);
    const CPathPoint start = m_points[f - 1], end = m_points[f + 2];
    if (PathType::IsCurve(m_types[f + 2])) {
        std::copy(std::begin(kStraightTypes), std::end(kStraightTypes), m_types.begin() + seg.nFirst);
        // A straight segment keeps its controls on its ends; dragging and merging rely on this.
        m_points[f] = start;
        m_points[f + 1] = end;
        return true;
    }
    // Only types and control points change here, so the loop lengths stay valid and the index
    // needs no rebuilding.
    std::copy(std::begin(kCurveTypes), std::end(kCurveTypes), m_types.begin() + seg.nFirst);
    const size_t p = static_cast<size_t>(seg.nPrevFirst), n = static_cast<size_t>(seg.nNextFirst);
    CPathPoint unused;
    // Each end is treated by its own neighbour. Next to a straight segment the control goes a
    // third of the way along: from (0,0) to (30,60) that is (10,20). Next to a curve it takes the
    // smooth direction through the shared anchor, and the neighbour's own handle is left as it is.
    if (!PathType::IsCurve(m_types[p + 2]))
        m_points[f] = {(2 * start.x + end.x) / 3, (2 * start.y + end.y) / 3};
    else
        SmoothHandles(m_points[p - 1], start, end, unused, m_points[f]);
    if (!PathType::IsCurve(m_types[n + 2]))
        m_points[f + 1] = {(start.x + 2 * end.x) / 3, (start.y + 2 * end.y) / 3};
    else
        SmoothHandles(start, end, m_points[n + 2], m_points[f + 1], unused);
    return true;
}
