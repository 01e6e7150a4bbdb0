#pragma once
// The region data of the records that carry one: its header, then the rectangles.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <vector>

inline std::vector<uint32_t> RegionData(const std::vector<CDeviceRect>& rects) {
    std::vector<uint32_t> data{
        32, 1, static_cast<uint32_t>(rects.size()), static_cast<uint32_t>(16 * rects.size()), 0, 0, 0, 0};
    for (const CDeviceRect& r : rects)
        data.insert(data.end(), {static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top),
                                 static_cast<uint32_t>(r.right), static_cast<uint32_t>(r.bottom)});
    return data;
}

// A record's fields, then the size of the region's data and the data.
inline std::vector<uint32_t> WithRegion(std::vector<uint32_t> fields, const std::vector<CDeviceRect>& rects) {
    const std::vector<uint32_t> data = RegionData(rects);
    fields.push_back(static_cast<uint32_t>(4 * data.size()));
    fields.insert(fields.end(), data.begin(), data.end());
    return fields;
}
