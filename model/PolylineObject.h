#pragma once
// An open or closed chain of vertices (type 1) whose segments are straight or circular arcs, each
// arc given by the bulge of the vertex where it starts. A closed chain is filled as one path; an
// open one never is. A chain without vertices (a damaged source or an empty weld result) draws and
// plots nothing.

#include "model/DrawObject.h"
#include "model/PolyVertex.h"

#include <cstddef>
#include <vector>

class CPolylineObject : public CDrawObject {
public:
    int32_t GetType() const override { return otPolyline; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override;
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;

    // Fits the frame around the chain in the frame's own axes (turned by m_dRotation). A chain
    // without vertices keeps its frame.
    void RecalcFrame();

    bool IsClosed() const { return (m_nFlags & 1) != 0; }

    // Splits segment i (from vertex i to the next, the closing one included) at the point, which
    // becomes vertex i + 1: a straight segment into two straight ones, an arc into the two arcs of
    // the circle through its ends and the point. False, and nothing changed, when i names no
    // segment or the point lies on one of its ends.
    bool SplitSegment(size_t i, const CPointD& pt);

    std::vector<CPolyVertex> m_vertices;
    int32_t m_nFlags = 0;      // bit 0: closed by a segment from the last vertex back to the first
    double m_dNodeScale = 1.0; // device units per millimetre when node handles were last drawn

private:
    // Calls f(i, a, b) for each segment from vertex a to vertex b, the closing one last.
    template <class F> void ForEachSegment(F f) const {
        const size_t n = m_vertices.size();
        for (size_t i = 1; i < n; ++i)
            f(i - 1, m_vertices[i - 1], m_vertices[i]);
        if (IsClosed() && n != 0)
            f(n - 1, m_vertices[n - 1], m_vertices[0]);
    }
};
