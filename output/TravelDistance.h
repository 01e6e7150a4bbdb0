#pragma once
// How far the knife travels to an entry point while the cut order is chosen: an octagonal
// approximation of the Euclidean distance, optionally weighted so that moving away from the start
// edge along the advance axis costs four times as much as moving back toward it.

#include "output/StepBox.h"
#include "output/StepPoint.h"

#include <cstdint>

class CTravelDistance {
public:
    // Direction 0 starts at the left edge and advances toward larger x, 1 starts at the top and
    // advances toward smaller y, 2 starts at the right edge, 3 at the bottom.
    CTravelDistance(bool bPlain, int nDirection);

    int64_t operator()(CStepPoint from, CStepPoint to) const;
    // No point of the box is nearer than this.
    int64_t LowerBound(CStepPoint from, const CStepBox& box) const;

    // The combination of two non-negative distances.
    static int64_t Octagonal(int64_t u, int64_t v);

private:
    // The cost of a signed step along the advance axis.
    int64_t AlongAxis(int64_t e) const;
    int64_t Combine(int64_t ex, int64_t ey) const;

    bool m_bPlain;
    bool m_bAxisY;           // the advance axis
    bool m_bCheapTowardPlus; // moving toward larger values costs half
};
