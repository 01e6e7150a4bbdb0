#pragma once
// The traced outline: closed paths of straight segments and cubic curves in the path encoding,
// with the geometry of the break-point editing. Questions and messages go through the prompter.

#include "tracer/PathEntry.h"

#include <cstdint>
#include <vector>

class CByteReader;
class CByteWriter;
class CDeviceContext;
class CPrompter;
struct CDeviceRect;

// What a click selects: nothing or a straight segment, a lone anchor, an anchor at a straight
// segment, an anchor between two curves, a curve segment.
enum class OutlineSelection {
    none = 0,
    anchor = 1,
    anchorAtStraight = 2,
    anchorBetweenCurves = 3,
    curve = 4
};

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

    // With a visible rectangle (logical units) only the segments and anchors that reach into it.
    void Draw(CDeviceContext& dc, uint32_t crLine, uint32_t crCurve,
              const CDeviceRect* pVisible = nullptr) const;
    void DrawHandles(CDeviceContext& dc, OutlineSelection kind, int32_t nIndex, uint32_t crAnchor,
                     uint32_t crHandle, uint32_t crLine, const CDeviceRect* pVisible = nullptr) const;
    void DrawMarker(CDeviceContext& dc, int32_t nIndex, uint32_t crPen, bool bErase) const;
    // The dragged segments and their handle lines at the offset, drawn over the view, which erases
    // them by painting again.
    void DrawDragPreview(CDeviceContext& dc, int32_t nIndex, int32_t dx, int32_t dy, bool bSmooth) const;
    // The first entry within 3 device pixels of the logical point; control points of straight
    // segments never, and no control point with bAnchorsOnly.
    int32_t HitPoint(const CDeviceContext& dc, CPathPoint pt, bool bAnchorsOnly) const;
    OutlineSelection HitTest(const CDeviceContext& dc, CPathPoint pt, int32_t& nIndex) const;
    // Whether every entry the drag moves stays inside the rectangle.
    bool DragFits(int32_t nIndex, int32_t dx, int32_t dy, bool bSmooth, const CDeviceRect& rect) const;
    void ApplyDrag(int32_t nIndex, int32_t dx, int32_t dy, bool bSmooth);

    // A length in device pixels as logical units of the context, at least 1.
    static int32_t DeviceToLogical(const CDeviceContext& dc, int32_t nPixels);
    static double Angle(CPathPoint a, CPathPoint b);
    static CPathPoint RotatePoint(CPathPoint p, CPathPoint c, double theta);
    // The opposite handle h of anchor a after its partner moved from o to n.
    static CPathPoint RotateHandle(CPathPoint a, CPathPoint o, CPathPoint n, CPathPoint h);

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

    struct CMove {
        int32_t nEntry;
        CPathPoint to;
    };

    void BuildLoopIndex();
    std::vector<CMove> DragMoves(int32_t nIndex, int32_t dx, int32_t dy, bool bSmooth) const;
    // The entries before and after an anchor within its loop, across the loop's closing point.
    int32_t EntryBefore(int32_t nAnchor) const;
    int32_t EntryAfter(int32_t nAnchor) const;
    CLoopSpan LoopOf(int32_t nIndex) const;
    CSegmentAt SegmentAt(int32_t nSecondControl) const;

    int32_t m_nCanvasWidth = 0;
    int32_t m_nCanvasHeight = 0;
    std::vector<uint8_t> m_types;
    std::vector<CPathPoint> m_points;
    std::vector<int32_t> m_loopLength;
};
