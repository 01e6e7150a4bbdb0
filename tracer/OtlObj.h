#pragma once
// The traced outline: closed paths of straight segments and cubic curves in the path encoding,
// with the geometry of the break-point editing. Questions and messages go through the prompter.

#include "tracer/PathEntry.h"

#include <cstdint>
#include <vector>

class CByteReader;
class CByteWriter;
class CPrompter;

class COtlObj {
public:
    COtlObj() = default;
    COtlObj(int32_t nCanvasWidth, int32_t nCanvasHeight, std::vector<uint8_t>&& types,
            std::vector<CPathPoint>&& points);

    void Free();
    void Store(CByteWriter& out) const;
    // Raises a CFileException when the stored form is cut short or its counts cannot be.
    void Load(CByteReader& in);
    bool operator==(const COtlObj& other) const {
        return m_nCanvasWidth == other.m_nCanvasWidth && m_nCanvasHeight == other.m_nCanvasHeight &&
               m_types == other.m_types && m_points == other.m_points;
    }

    int32_t GetCanvasWidth() const { return m_nCanvasWidth; }
    int32_t GetCanvasHeight() const { return m_nCanvasHeight; }
    int32_t GetCount() const { return static_cast<int32_t>(m_types.size()); }
    const std::vector<uint8_t>& GetTypes() const { return m_types; }
    const std::vector<CPathPoint>& GetPoints() const { return m_points; }
    const std::vector<int32_t>& GetLoopLengths() const { return m_loopLength; }

    // The entry of the second control point of the segment that the point lies on within the
    // tolerance, with the point moved onto it; -1 when none.
    int32_t HitSegment(CPathPoint& pt, int32_t nTolerance) const;
    void DeleteBreak(int32_t nIndex, CPrompter& prompter);
    // Splits the segment under the point (tolerance in logical units); with bTestOnly only says
    // whether there is one.
    bool InsertBreak(CPathPoint pt, int32_t nTolerance, bool bTestOnly);
    bool ToggleSegmentKind(CPathPoint pt, int32_t nTolerance, bool bTestOnly);

    static void SmoothHandles(CPathPoint a, CPathPoint b, CPathPoint c, CPathPoint& toA, CPathPoint& toC);
    // The control point that makes the curve from p0 to p3 pass through g, given the other one.
    static CPathPoint SolveControl(CPathPoint p0, CPathPoint p3, CPathPoint g, CPathPoint other, bool bFirst);
    static CPathPoint BezierPoint(const CPathPoint* p, double t);

private:
    struct CLoopSpan {
        int32_t nStart;
        int32_t nLength;
    };
    // The entries of one segment and of its neighbours in the loop, by their first controls.
    struct CSegmentAt {
        int32_t nFirst;
        int32_t nPrevFirst;
        int32_t nNextFirst;
    };

    void BuildLoopIndex();
    CLoopSpan LoopOf(int32_t nIndex) const;
    CSegmentAt SegmentAt(int32_t nSecondControl) const;

    int32_t m_nCanvasWidth = 0;
    int32_t m_nCanvasHeight = 0;
    std::vector<uint8_t> m_types;
    std::vector<CPathPoint> m_points;
    std::vector<int32_t> m_loopLength;
};
