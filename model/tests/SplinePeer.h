#pragma once
// The scipy peer of the spline tests (tests/data/spline_peer.py beside the model's tests): what it
// prints for an input, its cases written and its answers read against a spline.

#include "model/SplineObject.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

inline std::string RunSplinePeer(const std::string& strMode, const std::string& strInput) {
    const CTempDir dir;
    const std::string strIn = dir.File("in.txt");
    std::ofstream(strIn) << strInput;
    const CToolRun run = RunTool({"/usr/bin/python3", VOLTARI_SPLINE_PEER, strMode, strIn});
    EXPECT_EQ(run.m_nExitCode, 0) << "the scipy peer failed (python3-scipy installed?)";
    return run.m_strOutput;
}

// A number as the peer reads it back exactly.
inline std::string PeerNumber(double v) {
    std::ostringstream s;
    s << std::setprecision(17) << v;
    return s.str();
}

// One case of fit points for the peer.
inline std::string PeerCase(const std::vector<CPointD>& points) {
    std::string strCase;
    for (const CPointD& pt : points)
        strCase += PeerNumber(pt.x) + " " + PeerNumber(pt.y) + "\n";
    return strCase + "end\n";
}

// The next case of the "interp" answer: the knots and the control points of scipy's natural spline.
inline void ExpectPeerNaturalSpline(std::istream& out, const CSplineObject& spline) {
    std::string word;
    out >> word;
    ASSERT_EQ(word, "knots");
    std::vector<double> knots;
    while (out >> word && word != "ctrl")
        knots.push_back(std::stod(word));
    ASSERT_EQ(spline.m_knots.size(), knots.size());
    for (size_t i = 0; i < knots.size(); ++i)
        EXPECT_NEAR(spline.m_knots[i], knots[i], 1e-12) << "knot " << i;
    size_t i = 0;
    for (double x, y; word == "ctrl" && out >> x >> y >> word; ++i) {
        ASSERT_LT(i, spline.m_controlPoints.size());
        EXPECT_NEAR(spline.m_controlPoints[i].x, x, 1e-9) << "control point " << i;
        EXPECT_NEAR(spline.m_controlPoints[i].y, y, 1e-9) << "control point " << i;
    }
    EXPECT_EQ(word, "end");
    EXPECT_EQ(i, spline.m_controlPoints.size());
}

// The next case of the "periodic" answer: scipy's periodic spline at the middle of each segment
// between fit points, segment k being span k + 2 of the cubic.
inline void ExpectPeerPeriodicSpline(std::istream& out, const CSplineObject& spline) {
    for (size_t k = 0; k + 1 < spline.m_fitPoints.size(); ++k) {
        double x = 0, y = 0;
        ASSERT_TRUE(out >> x >> y);
        const CPointD pt = spline.EvaluateSpan(0.5 * (spline.m_fitParams[k] + spline.m_fitParams[k + 1]),
                                               static_cast<int>(k) + 2);
        EXPECT_NEAR(pt.x, x, 1e-9) << "segment " << k;
        EXPECT_NEAR(pt.y, y, 1e-9) << "segment " << k;
    }
    std::string word;
    out >> word;
    EXPECT_EQ(word, "end");
}
