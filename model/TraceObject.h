#pragma once
// The tracing program's result (type 12): the traced loops as polyline objects inside a frame that
// the reader widens around them. Only the frame is drawn; the view drops the loops onto the page.
// Never stored, never plotted.

#include "model/DrawObject.h"

#include <memory>
#include <vector>

class CTraceObject : public CDrawObject {
public:
    // The frame starts as an empty, inverted box ready to be widened.
    CTraceObject();

    int32_t GetType() const override { return otTrace; }
    // The reader sets the box; it is only put in order here.
    void RecalcBounds() override;
    bool Draw(CDeviceContext& dc, CDrawPage& page) override;
    bool Plot(CByteSink&, CDrawPage&, int) override { return true; }
    void SelectAllNodes(int32_t) override {}
    void CopyShape(const CDrawObject& source, const CPointD& offset) override { CopyFrom(source, offset); }
    bool CanBeCut() const override { return false; }

    std::vector<std::unique_ptr<CDrawObject>> m_loops;
};
