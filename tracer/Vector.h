#pragma once
// The curve fitting: traced contour loops become closed paths of straight segments and cubic
// Bezier curves, cut at corners, at the ends of straight runs and at the axis extremes.

#include "tracer/ContourPoint.h"
#include "tracer/PathEntry.h"

#include <cstdint>
#include <span>
#include <vector>

struct CFitParams {
    int32_t nClipWidth = 0;
    int32_t nClipHeight = 0;
    std::vector<uint8_t> types;
    std::vector<CPathPoint> points;
};

class CVECTOR {
public:
    // Class bits of a loop point.
    static constexpr uint8_t kBreak = 0x01;
    static constexpr uint8_t kInRun = 0x02;
    static constexpr uint8_t kRunStart = 0x03;
    static constexpr uint8_t kCorner = 0x08;
    static constexpr uint8_t kExtreme = 0x10;
    static constexpr uint8_t kAnyBreak = 0x39;

    // A list of loops ended by (-1, -1); a last loop without its terminator counts too.
    bool SetContour(std::span<const CContourPoint> points);
    // 0 done, 1 out of memory.
    int Fit(CFitParams& params);

    // The class bytes of one loop, as the path is cut by them.
    static std::vector<uint8_t> ClassifyLoop(std::span<const CContourPoint> loop);
    // The two inner control points of the least-squares cubic through the loop's points from a,
    // nCount points long (wrapping past the end), with both ends fixed.
    static void FitBezier(std::span<const CContourPoint> loop, int32_t a, int32_t nCount, CPathPoint& p1,
                          CPathPoint& p2);
    // Slides a control point back along the line from the segment start into the clip rectangle,
    // shrunk by 1 on every side.
    static void ClampControlPoint(CPathPoint start, CPathPoint& pt, int32_t nLeft, int32_t nTop,
                                  int32_t nRight, int32_t nBottom);

    int32_t GetLoopCount() const { return static_cast<int32_t>(m_loopLength.size()); }

private:
    void BuildLoopPath(std::span<const CContourPoint> loop, const std::vector<uint8_t>& classes,
                       const CFitParams& params, std::vector<uint8_t>& types,
                       std::vector<CPathPoint>& points) const;

    std::vector<int32_t> m_loopLength;
    std::vector<CContourPoint> m_points;
};
