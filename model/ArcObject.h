#pragma once
// A circular arc (type 2): counter-clockwise from the start angle to the end angle around the
// circle's centre. An open curve, never filled; it plots as the plotter's own arc command.

#include "model/CircleObject.h"
#include "model/CurveAngles.h"

class CArcObject : public CCircleObject {
public:
    int32_t GetType() const override { return otArc; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override;
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    // The whole arc, angles included.
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;
    void CopyArcShape(const CArcObject& source, const CPointD& offset);

    double m_dStartAngle = 0.0; // degrees
    double m_dEndAngle = 0.0;
    int32_t m_nStartMark = 0; // node marks of the end points
    int32_t m_nEndMark = 0;

private:
    // False for angles that are not numbers: such an arc has nothing to show.
    bool GetRange(CAngleRange& range) const { return NormaliseAngleRange(m_dStartAngle, m_dEndAngle, range); }
};
