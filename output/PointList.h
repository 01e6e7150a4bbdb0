#pragma once
// One chain of the stored cut order: path points cut one after the other.

#include "output/PathPoint.h"

#include <cstddef>
#include <vector>

class CDocFile;

class CPointList {
public:
    void Append(const CPathPoint* pPoints, std::size_t nCount);
    void Read(CDocFile& file);
    void Write(CDocFile& file) const;

    bool operator==(const CPointList&) const = default;

    std::vector<CPathPoint> m_points;
};
