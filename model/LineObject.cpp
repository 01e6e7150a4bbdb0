/*
 * Draws, plots, stores and hit-tests a segment from its two end points. Only the plotter output
 * depends on m_bReverse; the stored points keep their order. HitTest narrows its answer step by
 * step, from the base class's test to the distance from the line and then to the ends, and leaves
 * in the two marks which end was met.
 */
#include "model/LineObject.h"

#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PlotText.h"
#include "model/PointField.h"

namespace {

constexpr uint16_t kTagPoint = 0x40A;
constexpr int32_t kTypeFields = 2;

} // namespace

void CLineObject::RecalcBounds() {
    CBoxBuilder box;
    box.Take(m_ptStart);
    box.Take(m_ptEnd);
    m_rcBounds = box.Sorted();
}

bool CLineObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted)
        return false;
    BeginDraw(dc, page, false);
    const CDevicePoint start = page.DocToDevice(m_ptStart);
    const CDevicePoint end = page.DocToDevice(m_ptEnd);
    // The handle colours tell the ends apart: red for the start, black for the end.
    if (m_bShowNodes)
        page.DrawSquareHandle(dc, start, 3, false, CDrawPage::hcRed);
    // Sets the point from which ClippedLineTo draws, so it has to come before that call.
    page.SetSegmentStart(start);
    if (m_bShowNodes)
        page.DrawSquareHandle(dc, end, 3, false, CDrawPage::hcBlack);
    page.ClippedLineTo(dc, end, m_nPenHalfWidth);
    EndDraw(dc, page, false);
    return true;
}

bool CLineObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    if (!IsPlotted())
        return true;
    // Reversal swaps the ends for this output alone: a line from (0, 0) to (10, 0) is then plotted
    // from (10, 0) to (0, 0).
    const CPointD& first = m_bReverse ? m_ptEnd : m_ptStart;
    const CPointD& second = m_bReverse ? m_ptStart : m_ptEnd;
    CPlotText text(page);
    text.AddMoveUnlessJoined(first).Add('D').AddPoint(second).Add(CPlotText::kEndOfText);
    return text.WriteTo(sink);
}

void CLineObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    SkipFieldHeader(file);
    ReadPoint(file, m_ptStart);
    SkipFieldHeader(file);
    ReadPoint(file, m_ptEnd);
}

void CLineObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    WritePointField(file, kTagPoint, m_ptStart);
    WritePointField(file, kTagPoint, m_ptEnd);
}

int CLineObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    const CPointD pt{x, y};
    const double dDistance = DistanceToLine(m_ptStart, m_ptEnd, pt);
    if (pDistance)
        *pDistance = dDistance;
    // The distance has already been handed back at this point, even when the line is too far away
    // to count as hit. A miss also leaves the marks untouched.
    if (dDistance > tolX)
        return 0;
    m_nStartMark = 0;
    m_nEndMark = 0;
    // The ends are looked for only when exactly one object was selected; otherwise a hit on an end
    // counts as a hit on the line.
    if (m_nSelCountAtHit != 1)
        return 1;
    // The start is tested first, so it wins when the line is so short that both ends lie within
    // the tolerance.
    if (IsNear(pt, m_ptStart, tolX, tolY)) {
        m_nStartMark = 1;
        return 2;
    }
    if (IsNear(pt, m_ptEnd, tolX, tolY)) {
        m_nEndMark = 1;
        return 2;
    }
    return 1;
}

void CLineObject::SelectAllNodes(int32_t nMark) {
    m_nStartMark = nMark;
    m_nEndMark = nMark;
}

void CLineObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    const auto& line = dynamic_cast<const CLineObject&>(source);
    CopyFrom(line, offset);
    m_ptStart = Moved(line.m_ptStart, offset);
    m_ptEnd = Moved(line.m_ptEnd, offset);
}
