#pragma once
// The rubber frame (type 11) that carries a loaded drawing page while the user places its objects;
// it owns the page until the view takes the objects over or abandons the placement. Never stored,
// never plotted.

#include "model/DrawObject.h"
#include "model/DrawPage.h"

#include <memory>

class CPlacementObject : public CDrawObject {
public:
    int32_t GetType() const override { return otPlacement; }
    // The box of the frame corners.
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink&, CDrawPage&, int) override { return true; }
    void SelectAllNodes(int32_t nMark) override { SetCornerMarks(nMark); }
    // The common attributes only: a frame is never cloned with the page it carries.
    void CopyShape(const CDrawObject& source, const CPointD& offset) override { CopyFrom(source, offset); }
    bool CanBeCut() const override { return false; }

    CPointD m_ptSourceOrigin; // lower-left corner of the carried objects' box before placement, mm
    CPointD m_ptPlacement;    // where the user placed the frame, mm
    double m_dBoxWidth = 0.0;
    double m_dBoxHeight = 0.0;
    std::unique_ptr<CDrawPage> m_pCarriedPage;
};
