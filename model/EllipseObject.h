#pragma once
// A full ellipse or an elliptical arc (type 4). It holds its geometry twice: the stored parameters
// (centre, major-axis vector, axis ratio, start and end parameter, closed flag), from which the
// plotter's own ellipse record is built, and the base's frame, from which drawing, bounds, hit
// tests, outline points and the plot of a sheared ellipse are computed, so that every change the
// editing view makes to the frame shows at once. The centre is always the stored one.

#include "model/CurveAngles.h"
#include "model/DrawObject.h"
#include "model/EllipseFrame.h"

#include <array>
#include <numbers>

class CPlotText;

class CEllipseObject : public CDrawObject {
public:
    int32_t GetType() const override { return otEllipse; }
    // Builds the frame from the stored parameters first while it is degenerate.
    void RecalcBounds() override { CalcBounds(); }
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override;
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;

    // The bounding box of the full ellipse of the stored parameters; with bAligned also the frame
    // (a rectangle of both diameters turned by the tilt) and the rotation.
    void RecalcFrame(bool bAligned);
    // Derives m_arcBox from the frame and the angle range; false, changing nothing, for a frame
    // without area or equal start and end.
    bool CalcArcFrom3Points();
    // The first stage of the hit test: the point inside the arc box grown by the tolerances.
    bool HitArcBox(double x, double y, double tolX, double tolY) const;
    // A frame with both edges and a start that differs from the end: something to draw.
    bool IsDrawable() const;
    // Recomputes the bounding box; false when there is nothing to bound.
    bool CalcBounds();

    CPointD m_ptCenter;
    CPointD m_ptAxis;           // major-axis vector from the centre: first semi-axis and tilt
    double m_dRatio = 1.0;      // second semi-axis over the first
    double m_dStartParam = 0.0; // eccentric angles, radians
    double m_dEndParam = 2.0 * std::numbers::pi;
    int32_t m_nClosed = 0;
    std::array<CPointD, 4> m_arcBox{}; // the arc's box in the frame's directions, for handles
    bool m_bStartMark = false;         // handle marks of an open arc's ends
    bool m_bEndMark = false;

protected:
    bool GetFrame(CEllipseFrame& frame) const;
    // The frame and the angle range of the outline, an empty sweep widened to a full turn; false
    // when it is not drawable.
    bool GetOutline(CEllipseFrame& frame, CAngleRange& range) const;
    bool IsClosedOutline(const CAngleRange& range) const;
    // "D", the points from one end to the other, the last ended by the end-of-text character;
    // a closed outline adds the draw back to its first point.
    static void AddPointRun(CPlotText& text, const CEllipseFrame& frame, const CAngleRange& range,
                            bool bClosed, bool bReverse, double dStep);
    // The outline's points, the last on the end (on the start again when closed).
    static size_t AppendArcPoints(std::vector<CPointD>& points, const CEllipseFrame& frame,
                                  const CAngleRange& range, bool bClosed, bool bReverse);
    void CopyEllipse(const CEllipseObject& source, const CPointD& offset);

private:
    // The stored parameters in degrees, raised and ordered; the empty sweep is left as it is.
    bool GetRange(CAngleRange& range) const;
    void PlotNative(CPlotText& text, const CDrawPage& page) const;
    // Corner and edge handles of the arc box; 0 when none is hit.
    int HitArcBoxHandle(const CPointD& pt, double tolX, double tolY);
};
