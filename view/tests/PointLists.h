#pragma once
// The points of polylines and splines as lists, compared to the last bit as the tools store them,
// and the checks of a spline that the tools keep.

#include "common/PointD.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

inline std::vector<CPointD> FitPoints(const CSplineObject& spline) {
    std::vector<CPointD> points;
    for (const CSplineNode& node : spline.m_fitPoints)
        points.push_back(node.Point());
    return points;
}

inline std::vector<CPointD> Vertices(const CPolylineObject& polyline) {
    std::vector<CPointD> points;
    for (const CPolyVertex& v : polyline.m_vertices)
        points.push_back(v.Point());
    return points;
}

inline void ExpectSamePoints(const std::vector<CPointD>& points, const std::vector<CPointD>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(points[i].y, expected[i].y) << "point " << i;
    }
}

// The lists a cubic keeps beside its fit points: a parameter each, two control points more, and
// four knots more than control points.
inline void ExpectListsInStep(const CSplineObject& spline) {
    const size_t n = spline.m_fitPoints.size();
    EXPECT_EQ(spline.m_fitParams.size(), n);
    EXPECT_EQ(spline.m_controlPoints.size(), n + 2);
    EXPECT_EQ(spline.m_knots.size(), n + 6);
    EXPECT_EQ(spline.m_nDegree, 3);
}

// Fit point k lies at its parameter, on span k + 2 (the last one on the span before).
inline void ExpectThroughFitPoints(const CSplineObject& spline) {
    const size_t n = spline.m_fitPoints.size();
    for (size_t k = 0; k < n; ++k) {
        const int nSpan = static_cast<int>(std::min(k, n - 2)) + 2;
        const CPointD pt = spline.EvaluateSpan(spline.m_fitParams[k], nSpan);
        EXPECT_NEAR(pt.x, spline.m_fitPoints[k].x, 1e-9) << "fit point " << k;
        EXPECT_NEAR(pt.y, spline.m_fitPoints[k].y, 1e-9) << "fit point " << k;
    }
}
