#pragma once
// One rounded corner of a rounded rectangle: a quarter of the ellipse inscribed in its frame. It
// lives only inside its owner, is stored as part of the owner's record, and its drawing and
// plotting continue the owner's outline instead of starting their own. It answers type 4 like the
// ellipse.

#include "model/EllipseObject.h"

class CCornerArcObject : public CEllipseObject {
public:
    // Lines on from wherever the owner's path stands, along the arc; no pen or fill of its own.
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    // The arc as one run of "D" points, reversed with the reverse flag; the owner has made the
    // plot test and writes the move.
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    // The whole arc, end points included.
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;
    void CopyArc(const CCornerArcObject& source, const CPointD& offset);

    // Sets the end points from the frame and the angle range; false, changing nothing, for a
    // frame without an edge or equal start and end.
    bool RecalcFromPoints();

    CPointD m_ptStart; // where the arc begins and ends: the straight sides run between the arcs
    CPointD m_ptEnd;
};
