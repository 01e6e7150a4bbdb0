#pragma once
// A smooth curve through a sequence of anchors (type 5): a non-rational B-spline of a stored
// degree over a stored knot vector and control points. The tools make cubic splines whose control
// points are recomputed from the anchors (fit points) after every change; the exchange reader
// stores the control points of its splines as they come, without anchors.

#include "model/DrawObject.h"
#include "model/SplineNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CSplineObject : public CDrawObject {
public:
    int32_t GetType() const override { return otSpline; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    // A record whose lists do not make a curve (knot count other than control count + degree + 1,
    // fewer control points than the degree, a degree below 1) fails the load.
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override;
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;

    // Recomputes the fit parameters, the knots and the control points from the fit points so
    // that the curve passes through every anchor: a natural spline when open, equal first and
    // second derivatives at the seam when closed. Anchors that all coincide leave everything as
    // it was; a singular system keeps the previous control points.
    void Interpolate(bool bClosed);
    // The frame becomes the axis-parallel box around the finely sampled curve.
    void RecalcFrame();
    // Makes room for an anchor after anchor k: point becomes fit point k + 1 (parameter 0) and
    // control point k + 2, with a knot 0 inserted to match; Interpolate places them. False, and
    // nothing changed, when k does not name a place in the lists.
    bool InsertAnchor(const CPointD& point, int k);
    // Removes anchor k with its control point and knot; false when k names none.
    bool DeleteAnchor(int k);
    // The curve at parameter u in knot span i (knot[i + 1] .. knot[i + 2]), by de Boor's
    // recursion; i runs from degree - 1 to control count - 2 of a well-formed curve.
    CPointD EvaluateSpan(double u, int i) const;

    bool IsClosed() const { return (m_nFlags & 1) != 0; }

    std::vector<double> m_knots; // non-decreasing
    std::vector<CSplineNode> m_controlPoints;
    std::vector<CSplineNode> m_fitPoints; // the anchors
    std::vector<double> m_fitParams;      // one curve parameter per anchor
    int32_t m_nFlags = 0;                 // bit 0 closed; the others are kept as they came
    int32_t m_nDegree = 0;
    std::array<double, 3> m_dTolerance{1e-7, 1e-7, 1e-7}; // kept and stored, never used
    double m_dNodeHitScale = 1.0; // device units per millimetre at the last node-editing draw

    // The knot count matches the control count and the degree: there are spans to walk, and the
    // record can be read back.
    bool HasSpans() const;

private:
    // Calls f(point, span) at every sample of the spans in walking order until f returns false;
    // bFine takes the finer steps of the frame.
    template <class F> void WalkSamples(bool bReverse, bool bFine, F f) const;
    // Where a walk ends: the first control point of a closed curve, else the last one in the
    // walking direction.
    CPointD EndPoint(bool bReverse) const;
    // Chord-length parameters of the fit points; false when the anchors leave no length.
    bool ComputeParameters(std::vector<double>& params) const;
    void MakeKnots(const std::vector<double>& params, int n);

    // A count field whose items, of at least nItemBytes each, the rest of the file can hold.
    static int32_t ReadCount(CDocFile& file, uint64_t nItemBytes);
    static void ReadNodes(CDocFile& file, std::vector<CSplineNode>& nodes);
    static void ReadValues(CDocFile& file, size_t n, std::vector<double>& values);
};

// Closer than half a unit in both coordinates, in whatever unit the caller gives.
bool PointsNearlyEqual(double x1, double y1, double x2, double y2);
