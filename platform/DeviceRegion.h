#pragma once
// A set of device pixels kept as disjoint rectangles in bands, with the set operations that clip
// regions combine by. An operation costs about the bands times the rectangles.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <span>
#include <vector>

class CDeviceRegion {
public:
    enum class Combine { intersect, unite, exclusiveOr, subtract };

    CDeviceRegion() = default;
    // The union of the rectangles; empty ones add nothing.
    explicit CDeviceRegion(std::span<const CDeviceRect> rects);
    explicit CDeviceRegion(const CDeviceRect& rect) : CDeviceRegion(std::span<const CDeviceRect>(&rect, 1)) {}

    CDeviceRegion Combined(const CDeviceRegion& other, Combine op) const;
    CDeviceRegion Offset(int32_t dx, int32_t dy) const;
    // The band of the given width and height just inside the region's edges.
    CDeviceRegion Frame(int32_t nWidth, int32_t nHeight) const;

    bool IsEmpty() const { return m_rects.empty(); }
    bool Contains(int32_t x, int32_t y) const;
    // Disjoint rectangles in bands from the top, each band from the left.
    const std::vector<CDeviceRect>& Rects() const { return m_rects; }
    bool operator==(const CDeviceRegion& other) const = default;

private:
    static CDeviceRegion FromDisjoint(std::vector<CDeviceRect> rects);
    // The bands of what the operation keeps of two sets of rectangles, which may overlap.
    static std::vector<CDeviceRect> Banded(const std::vector<CDeviceRect>& first,
                                           const std::vector<CDeviceRect>& second, Combine op);

    std::vector<CDeviceRect> m_rects;
};
