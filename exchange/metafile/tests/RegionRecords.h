#pragma once
// The body of a record that carries a region: the fields before the size of its data, the size,
// the fields between, then the data: its header and the rectangles.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <vector>

inline std::vector<uint32_t> RegionBody(std::vector<uint32_t> before, const std::vector<CDeviceRect>& rects,
                                        const std::vector<uint32_t>& between = {}) {
    std::vector<uint32_t> data{
        32, 1, static_cast<uint32_t>(rects.size()), static_cast<uint32_t>(16 * rects.size()), 0, 0, 0, 0};
    for (const CDeviceRect& r : rects)
        data.insert(data.end(), {static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top),
                                 static_cast<uint32_t>(r.right), static_cast<uint32_t>(r.bottom)});
    before.push_back(static_cast<uint32_t>(4 * data.size()));
    before.insert(before.end(), between.begin(), between.end());
    before.insert(before.end(), data.begin(), data.end());
    return before;
}
