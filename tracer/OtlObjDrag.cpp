// Dragging break points and handles: which entries move, and whether they stay on the canvas.

#include "platform/DeviceRect.h"
#include "tracer/CurveMath.h"
#include "tracer/OtlObj.h"

#include <cmath>
#include <numbers>

// The y axis points down, so a.y - b.y makes the angle run counter-clockwise as seen on the
// canvas, from 0 up to but not including 2π. From (0,0), the point (0,-5) gives π/2; coinciding
// points give 0.
double COtlObj::Angle(CPathPoint a, CPathPoint b) {
    if (a.y == b.y)
        return b.x >= a.x ? 0.0 : std::numbers::pi;
    if (a.x == b.x)
        return b.y < a.y ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    const double theta = std::atan2(double(a.y - b.y), double(b.x - a.x));
    return theta < 0 ? theta + 2 * std::numbers::pi : theta;
}

CPathPoint COtlObj::RotatePoint(CPathPoint p, CPathPoint c, double theta) {
    if (theta == 0)
        return p;
    const double cs = std::cos(theta), sn = std::sin(theta);
    return {RoundHalfAway(c.x + cs * (p.x - c.x) + sn * (p.y - c.y)),
            RoundHalfAway(c.y + cs * (p.y - c.y) - sn * (p.x - c.x))};
}

CPathPoint COtlObj::RotateHandle(CPathPoint a, CPathPoint o, CPathPoint n, CPathPoint h) {
    const double nOld = std::hypot(double(o.x - a.x), double(o.y - a.y));
    // A handle lying on the anchor has no length to compare with, so the opposite one then keeps
    // its own. With a (0,0), o (10,0), n (0,-20) and h (-10,0), k is 2 and theta π/2, which puts h
    // at (0,20).
    const double k = nOld == 0 ? 1.0 : std::hypot(double(n.x - a.x), double(n.y - a.y)) / nOld;
    const double theta = Angle(a, n) - Angle(a, o);
    // Scale the distance first, then turn: both about the anchor.
    const double sx = a.x + (h.x - a.x) * k, sy = a.y + (h.y - a.y) * k;
    const double cs = std::cos(theta), sn = std::sin(theta);
    return {RoundHalfAway(a.x + cs * (sx - a.x) + sn * (sy - a.y)),
            RoundHalfAway(a.y + cs * (sy - a.y) - sn * (sx - a.x))};
}

std::vector<COtlObj::CMove> COtlObj::DragMoves(int32_t nIndex, int32_t dx, int32_t dy, bool bSmooth) const {
    std::vector<CMove> moves;
    if (nIndex < 0 || nIndex >= GetCount())
        return moves;
    const auto at = [&](int32_t i) { return m_points[static_cast<size_t>(i)]; };
    const auto shifted = [&](int32_t i) { return CPathPoint{at(i).x + dx, at(i).y + dy}; };
    const uint8_t nType = m_types[static_cast<size_t>(nIndex)];
    const auto [s, nLength] = LoopOf(nIndex);
    if (PathType::IsControl(nType)) {
        moves.push_back({nIndex, shifted(nIndex)});
        if (!bSmooth)
            return moves;
        const bool bFirst = (nType & PathType::kFirstControl) != 0;
        const int32_t nAnchor = bFirst ? nIndex - 1 : nIndex + 1;
        // At the ends of a loop the handle across the anchor sits at the other end of the loop's
        // entries.
        const int32_t nOpposite = bFirst ? EntryBefore(nAnchor) : EntryAfter(nAnchor);
        moves.push_back({nOpposite, RotateHandle(at(nAnchor), at(nIndex), shifted(nIndex), at(nOpposite))});
        return moves;
    }
    const int32_t nLast = s + nLength - 1;
    moves.push_back({nIndex, shifted(nIndex)});
    // The first and last entries of a loop are one break point, so both go to the same place and
    // the loop stays closed.
    if (nIndex == s || nIndex == nLast)
        moves.push_back({nIndex == s ? nLast : s, shifted(nIndex)});
    // Without bSmooth the handles of curves stay put, but the controls of straight segments still
    // follow, as they lie on their break point.
    for (const int32_t h : {EntryBefore(nIndex), EntryAfter(nIndex)})
        if (bSmooth || !PathType::IsCurve(m_types[static_cast<size_t>(h)]))
            moves.push_back({h, shifted(h)});
    return moves;
}

// Tests the handles that would move as well as the dragged entry. An index out of range moves
// nothing and so fits.
bool COtlObj::DragFits(int32_t nIndex, int32_t dx, int32_t dy, bool bSmooth, const CDeviceRect& rect) const {
    for (const CMove& m : DragMoves(nIndex, dx, dy, bSmooth))
        if (m.to.x < rect.left || m.to.x >= rect.right || m.to.y < rect.top || m.to.y >= rect.bottom)
            return false;
    return true;
}

void COtlObj::ApplyDrag(int32_t nIndex, int32_t dx, int32_t dy, bool bSmooth) {
    // DragMoves works out the targets from the old points before the first write, so no move
    // builds on another.
    for (const CMove& m : DragMoves(nIndex, dx, dy, bSmooth))
        m_points[static_cast<size_t>(m.nEntry)] = m.to;
}
