/*
 * Describes a segment by two points and a mark for each end; the points carry the geometry, the
 * marks which end was picked.
 */
#pragma once
// A straight segment (type 0). Never filled; its two ends are its nodes.

#include "model/DrawObject.h"

class CLineObject : public CDrawObject {
public:
    int32_t GetType() const override { return otLine; }
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink& sink, CDrawPage& page, int nContour) override;
    void Read(CDocFile& file, int nFields) override;
    void Write(CDocFile& file) const override;
    int HitTest(double x, double y, double* pDistance, double tolX, double tolY) override;
    void SelectAllNodes(int32_t nMark) override;
    void CopyShape(const CDrawObject& source, const CPointD& offset) override;

    CPointD m_ptStart;
    CPointD m_ptEnd;
    // HitTest sets one mark to 1 for the end it meets, SelectAllNodes sets both. Neither is stored
    // in the document.
    int32_t m_nEndMark = 0;
    int32_t m_nStartMark = 0;
};
