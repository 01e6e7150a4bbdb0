#pragma once
// Packing outlines into a block of outline records for the welding module, and reading its output
// block back into point lists. Header-only, so that a loader links no geometry.

#include "welding/WeldingInterface.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct WeldRecordPoint {
    double x = 0.0;
    double y = 0.0;
};

class CWeldRecordBlock {
public:
    void AddLine(WeldRecordPoint start, WeldRecordPoint end) {
        unsigned char* p = Grow(WeldShapeRecord::kLineSize);
        WeldShapeRecord::WriteInt16(p, WeldShapeRecord::kKindOffset, WeldShapeRecord::kKindLine);
        WeldShapeRecord::WriteDouble(p, WeldShapeRecord::kLineX0Offset, start.x);
        WeldShapeRecord::WriteDouble(p, WeldShapeRecord::kLineY0Offset, start.y);
        WeldShapeRecord::WriteDouble(p, WeldShapeRecord::kLineX1Offset, end.x);
        WeldShapeRecord::WriteDouble(p, WeldShapeRecord::kLineY1Offset, end.y);
        ++m_nRecords;
    }
    void AddPolyline(const std::vector<WeldRecordPoint>& points) {
        unsigned char* p = Grow(WeldShapeRecord::PolylineSize(points.size()));
        WeldShapeRecord::WriteInt16(p, WeldShapeRecord::kKindOffset, WeldShapeRecord::kKindPolyline);
        WeldShapeRecord::WriteInt32(p, WeldShapeRecord::kCountOffset, static_cast<int32_t>(points.size()));
        for (size_t k = 0; k < points.size(); ++k) {
            WeldShapeRecord::WriteDouble(p, WeldShapeRecord::PointXOffset(k), points[k].x);
            WeldShapeRecord::WriteDouble(p, WeldShapeRecord::PointYOffset(k), points[k].y);
        }
        ++m_nRecords;
    }

    const unsigned char* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    int32_t RecordCount() const { return m_nRecords; }

private:
    unsigned char* Grow(size_t size) {
        m_bytes.resize(m_bytes.size() + size);
        return m_bytes.data() + m_bytes.size() - size;
    }

    std::vector<unsigned char> m_bytes;
    int32_t m_nRecords = 0;
};

// The outlines of an output block (polyline records only), with the size in bytes of the records read.
// A record of another kind or with a negative point count ends the reading; nothing after it is read.
struct WeldOutlines {
    std::vector<std::vector<WeldRecordPoint>> outlines;
    size_t blockSize = 0;
};
inline WeldOutlines ReadWeldOutlines(const void* pBlock, int32_t recordCount) {
    WeldOutlines result;
    const auto* p = static_cast<const unsigned char*>(pBlock);
    for (int32_t r = 0; r < recordCount; ++r) {
        const int32_t pointCount = WeldShapeRecord::ReadInt32(p, WeldShapeRecord::kCountOffset);
        if (WeldShapeRecord::ReadInt16(p, WeldShapeRecord::kKindOffset) != WeldShapeRecord::kKindPolyline ||
            pointCount < 0) {
            break;
        }
        const auto n = static_cast<size_t>(pointCount);
        std::vector<WeldRecordPoint> points(n);
        for (size_t k = 0; k < n; ++k) {
            points[k] = {WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointXOffset(k)),
                         WeldShapeRecord::ReadDouble(p, WeldShapeRecord::PointYOffset(k))};
        }
        result.outlines.push_back(std::move(points));
        result.blockSize += WeldShapeRecord::PolylineSize(n);
        p += WeldShapeRecord::PolylineSize(n);
    }
    return result;
}

// The signed area of a closed point list (the last point equal to the first): positive when it runs
// counter-clockwise with y up.
inline double ShoelaceArea(const std::vector<WeldRecordPoint>& points) {
    double twice = 0.0;
    for (size_t k = 1; k < points.size(); ++k) {
        twice += points[k - 1].x * points[k].y - points[k].x * points[k - 1].y;
    }
    return twice / 2.0;
}
