#pragma once
// The points of a plot text's "M" and "D" records, for tests that follow a plotted path.

#include "common/PointD.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<CPointD> PlottedPoints(const std::string& text) {
    std::vector<CPointD> points;
    const char* p = text.c_str();
    while (*p) {
        if (*p == 'M' || *p == 'D' || *p == ',' || *p == '\3') {
            ++p;
            continue;
        }
        char* pEnd = nullptr;
        const double x = std::strtod(p, &pEnd);
        const double y = std::strtod(pEnd + 1, &pEnd);
        points.push_back({x, y});
        p = pEnd;
    }
    return points;
}

// Neighbours closer than the tolerance stand for one point.
inline std::vector<CPointD> Distinct(const std::vector<CPointD>& points, double dTolerance) {
    std::vector<CPointD> distinct;
    for (const CPointD& pt : points)
        if (distinct.empty() || std::hypot(distinct.back().x - pt.x, distinct.back().y - pt.y) > dTolerance)
            distinct.push_back(pt);
    return distinct;
}
