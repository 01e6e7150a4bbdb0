#pragma once
// A full circle (type 3), as the exchange reader makes it from circle entities. It plots as the
// plotter's own circle command. Its four corner-handle marks are its node marks.

#include "model/DrawObject.h"

class CCircleObject : public CDrawObject {
public:
    int32_t GetType() const override { return otCircle; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override { SetCornerMarks(nMark); }
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;

    CPointD m_ptCenter;
    double m_dRadius = 0.0;

protected:
    // The point of the circle in the direction of the angle (degrees).
    CPointD PointAt(double dAngle) const;
    // |radius - distance from the centre|.
    double DistanceToCurve(double x, double y) const;
    // The solid handles at the centre and the frame corners, with the frame's edge arrows.
    void DrawCircleHandles(CDeviceContext& dc, CDrawPage& page) const;
    // The circle's part of the record: the field-count field with nTypeFields, then the centre
    // and the radius.
    void ReadCircle(CDocFile& file, int nFields, int32_t nTypeFields);
    void WriteCircle(CDocFile& file, int32_t nTypeFields) const;
    void CopyCircle(const CCircleObject& source, const CPointD& offset);
};
