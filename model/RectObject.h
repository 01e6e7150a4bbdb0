#pragma once
// A closed four-cornered outline (type 7), drawn through its own corners 0 -> 1 -> 2 -> 3 -> 0.
// The corners need not form a right angle: a sheared frame draws as the parallelogram it is. The
// handles and the first stage of the hit test use the base's frame.

#include "model/DrawObject.h"

#include <array>

class CRectObject : public CDrawObject {
public:
    int32_t GetType() const override { return otRect; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override { SetCornerMarks(nMark); }
    size_t AppendOutlinePoints(std::vector<CPointD>& points) const override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;

    std::array<CPointD, 4> m_ptCorner{};
};
