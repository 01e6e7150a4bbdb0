#pragma once

#include "output/StepPoint.h"

#include <algorithm>
#include <cstdint>

// An axis-parallel box in plotter steps, edges included.
struct CStepBox {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;

    static CStepBox At(CStepPoint pt) { return {pt.x, pt.y, pt.x, pt.y}; }

    bool operator==(const CStepBox&) const = default;

    void Grow(CStepPoint pt) {
        minX = std::min(minX, pt.x);
        minY = std::min(minY, pt.y);
        maxX = std::max(maxX, pt.x);
        maxY = std::max(maxY, pt.y);
    }
    void Grow(const CStepBox& box) {
        Grow(CStepPoint{box.minX, box.minY});
        Grow(CStepPoint{box.maxX, box.maxY});
    }
    // Each side at or beyond the other box's.
    bool Contains(const CStepBox& box) const {
        return minX <= box.minX && minY <= box.minY && maxX >= box.maxX && maxY >= box.maxY;
    }
};
