#pragma once
// A four-sided outline whose corners are rounded by quarter ellipses (type 9). It holds its four
// corner arcs by value; the straight sides are the gaps between them and are never stored. The
// outline is one closed path: first arc's start, the arcs in turn with the sides between, back to
// the start.

#include "model/CornerArcObject.h"
#include "model/DrawObject.h"

#include <array>

class CRoundRectObject : public CDrawObject {
public:
    int32_t GetType() const override { return otRoundRect; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    // One closed pen-down pass, from the outline's start back to it, the other way round when
    // the reverse flag is set.
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override;
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;

    // Lays out the corner arcs' frames from the base's frame and the divisors; false, changing
    // nothing, when the frame's first side is shorter than 0.005.
    bool RecalcFrame();
    // Gives every corner arc its centre, axis, ratio and its quarter of the turn in the
    // outline's direction, then its end points. Follows RecalcFrame; RecalcBounds comes next.
    void SetUpCornerArcs();

    std::array<CPointD, 4> m_ptCorner{};    // the unrounded outline, in the order of the frame
    std::array<CCornerArcObject, 4> m_arcs; // arc 0 at frame corner 2, 1 at 3, 2 at 0, 3 at 1
    bool m_bMirrored = false;               // the arcs follow one another as 3, 2, 1, 0
    double m_dRoundDivX = 2.0;              // the rounding is the shorter side over these
    double m_dRoundDivY = 2.0;
    bool m_bRadiusMark = false; // the radius handle is grabbed

private:
    // The arcs in the order of the path, which starts at the first one's start point.
    std::array<size_t, 4> PathOrder() const;
};
