// The outline on a device context: its segments, markers, handles and the drag preview, and the
// hit tests in device pixels.

#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"
#include "tracer/CurveMath.h"
#include "tracer/OtlObj.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <span>

namespace {

// Both sizes are device pixels and pass through DeviceToLogical before use, so markers and hit
// areas do not grow with the zoom until they reach one logical unit.
constexpr int32_t kMarkerPixels = 3;
constexpr int32_t kSegmentPixels = 6;

CDevicePoint ToDevice(CPathPoint pt) {
    return {pt.x, pt.y};
}

void Circle(CDeviceContext& dc, CPathPoint pt, int32_t r) {
    // The box is 2r + 1 wide, which centres it on pt when the right and bottom edges are left out:
    // r = 3 at x = 10 spans 7 to 14.
    dc.Ellipse({pt.x - r, pt.y - r, pt.x + r + 1, pt.y + r + 1});
}

// Whether the points' box, grown by the margin, meets the rectangle; always without one.
bool Reaches(const CDeviceRect* pVisible, std::span<const CPathPoint> points, int64_t nMargin) {
    if (!pVisible)
        return true;
    // The box starts inside out, so an empty list of points meets no rectangle. In 64 bits the
    // margin can be added to extreme coordinates without overflow.
    int64_t nLeft = INT64_MAX, nTop = INT64_MAX, nRight = INT64_MIN, nBottom = INT64_MIN;
    for (const CPathPoint& pt : points) {
        nLeft = std::min<int64_t>(nLeft, pt.x);
        nRight = std::max<int64_t>(nRight, pt.x);
        nTop = std::min<int64_t>(nTop, pt.y);
        nBottom = std::max<int64_t>(nBottom, pt.y);
    }
    return nRight + nMargin >= pVisible->left && nLeft - nMargin < pVisible->right &&
           nBottom + nMargin >= pVisible->top && nTop - nMargin < pVisible->bottom;
}

int64_t Distance2(CPathPoint a, CPathPoint b) {
    // The squares need 64 bits: a difference of 50000 already gives 2.5 billion, beyond int32_t.
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

int32_t COtlObj::DeviceToLogical(const CDeviceContext& dc, int32_t nPixels) {
    const CWorldTransform xf = dc.GetWorldTransform();
    // This is the length of the transformed x unit vector, so a rotation does not change it. Three
    // pixels become 6 units at scale 0.5; at scale 8 they would round to 0 and are raised to 1. A
    // scale of 0 leaves the count as it is.
    const double nScale = std::hypot(xf.m11, xf.m12);
    return std::max(1, RoundHalfAway(nScale > 0 ? nPixels / nScale : nPixels));
}

void COtlObj::Draw(CDeviceContext& dc, uint32_t crLine, uint32_t crCurve, const CDeviceRect* pVisible) const {
    const CPen oldPen = dc.GetPen();
    const int64_t nMargin = DeviceToLogical(dc, 2);
    std::optional<uint32_t> crPenSet;
    int32_t nStart = 0;
    for (const int32_t nLength : m_loopLength) {
        // Neighbouring segments share an entry: a loop of 7 entries gives s = 0 and 3, covering
        // entries 0 to 3 and 3 to 6.
        for (int32_t s = nStart; s + 3 < nStart + nLength; s += 3) {
            const size_t k = static_cast<size_t>(s);
            // A Bézier curve stays inside the hull of its four points, so their box decides for
            // the whole segment.
            if (!Reaches(pVisible, std::span(&m_points[k], 4), nMargin))
                continue;
            const uint32_t crPen = PathType::IsCurve(m_types[k + 3]) ? crCurve : crLine;
            // The optional is empty at first, so the first segment drawn sets its pen; after that
            // only a change of colour does.
            if (crPenSet != crPen) {
                dc.SetPen(CPen::Solid(0, crPen));
                crPenSet = crPen;
            }
            // Straight segments go this way too: with their controls on the ends the curve falls
            // on the line.
            const std::array<CDevicePoint, 4> bezier = {ToDevice(m_points[k]), ToDevice(m_points[k + 1]),
                                                        ToDevice(m_points[k + 2]), ToDevice(m_points[k + 3])};
            dc.PolyBezier(bezier);
        }
        nStart += nLength;
    }
    dc.SetPen(oldPen);
}

void COtlObj::DrawHandles(CDeviceContext& dc, OutlineSelection kind, int32_t nIndex, uint32_t crAnchor,
                          uint32_t crHandle, uint32_t crLine, const CDeviceRect* pVisible) const {
    const CPen oldPen = dc.GetPen();
    const CBrush oldBrush = dc.GetBrush();
    const int32_t r = DeviceToLogical(dc, kMarkerPixels);
    dc.SetBrush(CBrush::Solid(0xFFFFFF));
    dc.SetPen(CPen::Solid(0, crAnchor));
    for (int32_t i = 0; i < GetCount(); ++i)
        if (!PathType::IsControl(m_types[static_cast<size_t>(i)]) &&
            Reaches(pVisible, std::span(&m_points[static_cast<size_t>(i)], 1), r + 1))
            Circle(dc, m_points[static_cast<size_t>(i)], r);
    // Each shown handle with the anchor it belongs to.
    std::vector<std::pair<int32_t, int32_t>> handles;
    // For a curve nIndex is the start anchor of the segment, as HitTest reports it, and the two
    // handles follow it.
    if (kind == OutlineSelection::curve && nIndex >= 0 && nIndex + 3 < GetCount()) {
        handles = {{nIndex + 1, nIndex}, {nIndex + 2, nIndex + 3}};
    } else if ((kind == OutlineSelection::anchorAtStraight ||
                kind == OutlineSelection::anchorBetweenCurves) &&
               nIndex >= 0 && nIndex < GetCount()) {
        // HitTest may report the second control before the anchor instead of the anchor itself,
        // which is then the next entry. For the start of a loop this leads to the loop's last
        // entry, the same break point, and the neighbours come out the same.
        const int32_t nAnchor =
            PathType::IsControl(m_types[static_cast<size_t>(nIndex)]) ? nIndex + 1 : nIndex;
        for (const int32_t h : {EntryBefore(nAnchor), EntryAfter(nAnchor)})
            if (PathType::IsCurve(m_types[static_cast<size_t>(h)]))
                handles.push_back({h, nAnchor});
    }
    for (const auto& [h, a] : handles) {
        dc.SetPen(CPen{CPen::Style::dot, 0, crLine});
        dc.MoveTo(m_points[static_cast<size_t>(a)].x, m_points[static_cast<size_t>(a)].y);
        dc.LineTo(m_points[static_cast<size_t>(h)].x, m_points[static_cast<size_t>(h)].y);
        dc.SetPen(CPen::Solid(0, crHandle));
        // Drawn after the line, so that the white filling covers the line's end.
        Circle(dc, m_points[static_cast<size_t>(h)], r);
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}

void COtlObj::DrawMarker(CDeviceContext& dc, int32_t nIndex, uint32_t crPen, bool bErase) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const CPen oldPen = dc.GetPen();
    const CBrush oldBrush = dc.GetBrush();
    dc.SetPen(CPen::Solid(0, crPen));
    // Erasing paints the same circle with a white filling; its rim still takes crPen.
    dc.SetBrush(CBrush::Solid(bErase ? RgbColor(255, 255, 255) : RgbColor(255, 0, 0)));
    Circle(dc, m_points[static_cast<size_t>(nIndex)], DeviceToLogical(dc, kMarkerPixels));
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}

void COtlObj::DrawDragPreview(CDeviceContext& dc, int32_t nIndex, int32_t dx, int32_t dy,
                              bool bSmooth) const {
    // These are the moves ApplyDrag would make, so the preview shows the outline as the drop would
    // leave it. They go into a copy, and m_points stays as it was.
    const std::vector<CMove> moves = DragMoves(nIndex, dx, dy, bSmooth);
    if (moves.empty())
        return;
    std::vector<CPathPoint> moved = m_points;
    for (const CMove& m : moves)
        moved[static_cast<size_t>(m.nEntry)] = m.to;
    const CPen oldPen = dc.GetPen();
    const CBrush oldBrush = dc.GetBrush();
    dc.SetPen(CPen{CPen::Style::dot, 0, 0});
    dc.SetBrush(CBrush::Null());
    int32_t nStart = 0;
    for (const int32_t nLength : m_loopLength) {
        for (int32_t s = nStart; s + 3 < nStart + nLength; s += 3) {
            // Both ends of the range count, since an anchor belongs to two segments: moving entry
            // 3 redraws entries 0 to 3 and 3 to 6.
            const bool bTouched = std::any_of(moves.begin(), moves.end(), [&](const CMove& m) {
                return m.nEntry >= s && m.nEntry <= s + 3;
            });
            if (!bTouched)
                continue;
            const size_t k = static_cast<size_t>(s);
            const std::array<CDevicePoint, 4> bezier = {ToDevice(moved[k]), ToDevice(moved[k + 1]),
                                                        ToDevice(moved[k + 2]), ToDevice(moved[k + 3])};
            dc.PolyBezier(bezier);
            if (!PathType::IsCurve(m_types[k + 3]))
                continue;
            dc.MoveTo(moved[k].x, moved[k].y);
            dc.LineTo(moved[k + 1].x, moved[k + 1].y);
            dc.MoveTo(moved[k + 3].x, moved[k + 3].y);
            dc.LineTo(moved[k + 2].x, moved[k + 2].y);
        }
        nStart += nLength;
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}

int32_t COtlObj::HitPoint(const CDeviceContext& dc, CPathPoint pt, bool bAnchorsOnly) const {
    const int64_t r = DeviceToLogical(dc, kMarkerPixels);
    for (int32_t i = 0; i < GetCount(); ++i) {
        const uint8_t nType = m_types[static_cast<size_t>(i)];
        // Controls of straight segments are passed over even when handles are wanted, because they
        // lie on their anchors and would hide them.
        if (PathType::IsControl(nType) && (bAnchorsOnly || !PathType::IsCurve(nType)))
            continue;
        // The lowest index wins, so the break point that starts and ends a loop is reported as the
        // start.
        if (Distance2(m_points[static_cast<size_t>(i)], pt) <= r * r)
            return i;
    }
    return -1;
}

int32_t COtlObj::EntryBefore(int32_t nAnchor) const {
    const auto [s, nLength] = LoopOf(nAnchor);
    // The last entry repeats the first, so the start's predecessor is the one before the last. In
    // a loop of 7 entries from 0, entry 5 comes before 0 and entry 1 after 6. The index must be an
    // anchor's.
    return nAnchor == s ? s + nLength - 2 : nAnchor - 1;
}

int32_t COtlObj::EntryAfter(int32_t nAnchor) const {
    const auto [s, nLength] = LoopOf(nAnchor);
    return nAnchor == s + nLength - 1 ? s + 1 : nAnchor + 1;
}

OutlineSelection COtlObj::HitTest(const CDeviceContext& dc, CPathPoint pt, int32_t& nIndex) const {
    // Anchors go first because they lie on the segments, which would otherwise catch the hit.
    const int32_t a = HitPoint(dc, pt, true);
    if (a < 0) {
        const int32_t h = HitSegment(pt, DeviceToLogical(dc, kSegmentPixels));
        // HitSegment returns the second control, so two entries back is the segment's start. A
        // straight segment yields the kind none but still leaves its start in nIndex; -1 means
        // nothing was hit.
        nIndex = h < 0 ? -1 : h - 2;
        return h >= 0 && PathType::IsCurve(m_types[static_cast<size_t>(h)]) ? OutlineSelection::curve
                                                                            : OutlineSelection::none;
    }
    const int32_t nBefore = EntryBefore(a), nAfter = EntryAfter(a);
    const bool bBeforeCurve = PathType::IsCurve(m_types[static_cast<size_t>(nBefore)]);
    const bool bAfterCurve = PathType::IsCurve(m_types[static_cast<size_t>(nAfter)]);
    nIndex = a;
    if (!bBeforeCurve && !bAfterCurve)
        return OutlineSelection::anchor;
    if (!bBeforeCurve)
        return OutlineSelection::anchorAtStraight;
    // With a curve before the anchor, nIndex names that curve's second control and not the anchor.
    // DrawHandles adds 1 to get back.
    nIndex = nBefore;
    return bAfterCurve ? OutlineSelection::anchorBetweenCurves : OutlineSelection::anchorAtStraight;
}
