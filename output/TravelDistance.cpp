/*
 * Weighs the step along the advance axis, leaves the cross step unweighted and joins both into one
 * octagonal length.
 */
#include "output/TravelDistance.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The offset of least size between lo and hi, which is 0 when the range spans zero.
int64_t NearestToZero(int64_t lo, int64_t hi) {
    if (lo > 0) {
        return lo;
    }
    return hi < 0 ? hi : 0;
}

} // namespace

CTravelDistance::CTravelDistance(bool bPlain, int nDirection)
    : m_bPlain(bPlain), m_bAxisY(nDirection == 1 || nDirection == 3),
      m_bCheapTowardPlus(nDirection == 1 || nDirection == 2) {}

int64_t CTravelDistance::Octagonal(int64_t u, int64_t v) {
    const int64_t big = std::max(u, v);
    const int64_t small = std::min(u, v);
    // For 100 and 20 the short side is dropped, giving 101; for 100 and 100 it adds 37, giving
    // 138. Even a zero move costs 1.
    if (small <= big >> 2) {
        return big + 1;
    }
    return big + ((small - (big >> 2)) >> 1) + 1;
}

int64_t CTravelDistance::AlongAxis(int64_t e) const {
    if (m_bPlain) {
        return std::llabs(e);
    }
    const bool bCheap = m_bCheapTowardPlus ? e > 0 : e < 0;
    return bCheap ? std::llabs(e) >> 1 : 2 * std::llabs(e);
}

int64_t CTravelDistance::Combine(int64_t ex, int64_t ey) const {
    return m_bAxisY ? Octagonal(AlongAxis(ey), std::llabs(ex)) : Octagonal(AlongAxis(ex), std::llabs(ey));
}

int64_t CTravelDistance::operator()(CStepPoint from, CStepPoint to) const {
    // Widened before subtracting, because the difference of two 32-bit coordinates may not fit in
    // 32 bits.
    return Combine(int64_t{to.x} - from.x, int64_t{to.y} - from.y);
}

// The cost is monotone in the distance along each axis on either side, so the nearest coordinates
// of the box bound it from below.
int64_t CTravelDistance::LowerBound(CStepPoint from, const CStepBox& box) const {
    return Combine(NearestToZero(int64_t{box.minX} - from.x, int64_t{box.maxX} - from.x),
                   NearestToZero(int64_t{box.minY} - from.y, int64_t{box.maxY} - from.y));
}
