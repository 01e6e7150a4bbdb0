/*
 * Stores one chain of path points as a tagged group, the count first and then the points, and
 * reads it back in that order.
 */
#include "output/PointList.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

namespace {

constexpr uint16_t kGroupTag = 0xC00;
constexpr uint16_t kCountTag = 0xC01;

} // namespace

void CPointList::Append(const CPathPoint* pPoints, size_t nCount) {
    // The source must not lie inside m_points, because inserting a vector's own elements by
    // pointer is undefined.
    m_points.insert(m_points.end(), pPoints, pPoints + nCount);
}

void CPointList::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        if (nTag != kCountTag) {
            ThrowFormatError();
        }
        uint32_t nPoints = 0;
        file.ReadDword(nPoints);
        // Reading replaces what the list held, but not until a count field arrives.
        m_points.clear();
        // A point group that lacks a field keeps the value of the point before it.
        CPathPoint point;
        for (uint32_t n = 0; n < nPoints; ++n) {
            point.Read(file);
            m_points.push_back(point);
        }
    });
}

void CPointList::Write(CDocFile& file) const {
    WriteGroupHeader(file, kGroupTag, 1);
    WriteDwordField(file, kCountTag, static_cast<uint32_t>(m_points.size()));
    for (const CPathPoint& point : m_points) {
        point.Write(file);
    }
}
