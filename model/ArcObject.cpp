/*
 * Turns a pair of stored angles into bounds, screen lines, a plotter command and outline points.
 * Those four first pass the angles through GetRange and stop when it fails; the stored angles stay
 * as they are. Hit testing records which end point or edge was met in the mark fields. Read and
 * Write must keep the same field order.
 */
#include "model/ArcObject.h"

#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PlotText.h"
#include "model/StoredFields.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr uint16_t kTagAngle = 0x414;
constexpr int32_t kTypeFields = 4;

} // namespace

void CArcObject::RecalcBounds() {
    // Without a usable range the former box is left in place.
    CAngleRange range;
    if (!GetRange(range))
        return;
    // The end point belongs to the box as well, so that no part of the arc sticks out of it.
    CBoxBuilder box;
    ForEachDegreeAndEnd(range, [&](double a) { box.Take(PointAt(a)); });
    m_rcBounds = box.Sorted();
}

bool CArcObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    CAngleRange range;
    // Returns ahead of BeginDraw, so that each BeginDraw is matched by the EndDraw below.
    if (m_bDeleted || !GetRange(range))
        return false;
    BeginDraw(dc, page, false);
    if (m_bShowNodes && !m_bNodeEdit)
        DrawCircleHandles(dc, page);
    const bool bEndHandles = m_bShowNodes && m_bNodeEdit;
    const CDevicePoint ptStart = page.DocToDevice(PointAt(range.dStart));
    // Gives the first ClippedLineTo its starting point, so it must come before the loop.
    page.SetSegmentStart(ptStart);
    if (bEndHandles)
        page.DrawSquareHandle(dc, ptStart, 3, false, CDrawPage::hcBlack);
    const double dStep = ScreenStepAngle(page.m_dScale, m_dRadius);
    for (double a = range.dStart; a <= range.dEnd; a += dStep)
        page.ClippedLineTo(dc, page.DocToDevice(PointAt(a)), m_nPenHalfWidth);
    const CDevicePoint ptEnd = page.DocToDevice(PointAt(range.dEnd));
    if (bEndHandles)
        page.DrawSquareHandle(dc, ptEnd, 3, false, CDrawPage::hcBlack);
    // The steps rarely land on the end angle. From 0 to 90 in steps of 7 the loop stops at 84, and
    // this line draws the rest.
    page.ClippedLineTo(dc, ptEnd, m_nPenHalfWidth);
    EndDraw(dc, page, false);
    return true;
}

bool CArcObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    // An arc that is not to be plotted counts as success; unusable angles count as failure.
    if (!IsPlotted())
        return true;
    CAngleRange range;
    if (!GetRange(range))
        return false;
    double a1 = range.dStart;
    double a2 = range.dEnd;
    // Reversed, an arc from 30 to 120 degrees is plotted from 120 to 30.
    if (m_bReverse)
        std::swap(a1, a2);
    CPlotText text(page);
    // A joined arc goes on from where the pen is, so it leaves out the start point and the centre.
    if (page.m_bJoined)
        text.Add(']');
    else
        text.Add('M').AddPoint(PointAt(a1)).Add(",W").AddPoint(m_ptCenter).Add(',');
    text.AddLength(m_dRadius).Add(',').AddLength(m_dRadius).Add(',');
    text.AddAngle(a1).Add(',').AddAngle(a2).Add(CPlotText::kEndOfText);
    return text.WriteTo(sink);
}

void CArcObject::Read(CDocFile& file, int nFields) {
    ReadCircle(file, nFields, kTypeFields);
    SkipFieldHeader(file);
    file.ReadDouble(m_dStartAngle);
    SkipFieldHeader(file);
    file.ReadDouble(m_dEndAngle);
}

void CArcObject::Write(CDocFile& file) const {
    WriteCircle(file, kTypeFields);
    // Both angles carry the same tag, so only their order tells start from end.
    WriteDoubleField(file, kTagAngle, m_dStartAngle);
    WriteDoubleField(file, kTagAngle, m_dEndAngle);
}

// Returns 0 for a miss, 1 for the object itself and 2 for a handle or node. The distance is passed
// on even when the result is 0 because the point lies too far from the curve.
int CArcObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    const double d = DistanceToCurve(x, y);
    if (pDistance)
        *pDistance = d;
    ClearHandleMarks();
    m_nStartMark = 0;
    m_nEndMark = 0;
    const CPointD pt{x, y};
    // Away from the curve only the frame handles can be hit, and only when this was the sole
    // selected object.
    if (d > tolX)
        return m_nSelCountAtHit == 1 ? HitFrameHandle(x, y, tolX, tolY) : 0;
    if (m_nSelCountAtHit == 1) {
        if (m_bNodeEdit) {
            if (IsNear(pt, PointAt(m_dStartAngle), tolX, tolY)) {
                m_nStartMark = 1;
                return 2;
            }
            if (IsNear(pt, PointAt(m_dEndAngle), tolX, tolY)) {
                m_nEndMark = 1;
                return 2;
            }
            // While nodes are edited, the curve between the two end points does not count as a
            // hit.
            return 0;
        }
        for (size_t i = 0; i < m_ptFrame.size(); ++i) {
            // The remainder closes the frame: edge 3 runs from corner 3 back to corner 0.
            if (IsNear(pt, Midpoint(m_ptFrame[i], m_ptFrame[(i + 1) % 4]), tolX, tolY)) {
                m_nEdgeMark[i] = 1;
                return 2;
            }
        }
    }
    const bool bInBox = x >= m_rcBounds.minX - tolX && x <= m_rcBounds.maxX + tolX &&
                        y >= m_rcBounds.minY - tolY && y <= m_rcBounds.maxY + tolY;
    return bInBox ? 1 : 0;
}

void CArcObject::SelectAllNodes(int32_t nMark) {
    SetCornerMarks(nMark);
    m_nStartMark = nMark;
    m_nEndMark = nMark;
}

size_t CArcObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    CAngleRange range;
    if (!GetRange(range))
        return 0;
    const double dStep = OutlineStepAngle(m_dRadius);
    // Whole steps only, at least one. A sweep of 90 with a step of 4 gives 22 points, the last at
    // 84 degrees, and the end point makes 23.
    const auto n = static_cast<size_t>(std::max(1.0, std::trunc(range.Sweep() / dStep)));
    for (size_t i = 0; i < n; ++i)
        points.push_back(PointAt(range.dStart + static_cast<double>(i) * dStep));
    points.push_back(PointAt(range.dEnd));
    return n + 1;
}

void CArcObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    // The cast throws std::bad_cast for a source that is not an arc, before anything is changed.
    CopyArcShape(dynamic_cast<const CArcObject&>(source), offset);
}

void CArcObject::CopyArcShape(const CArcObject& source, const CPointD& offset) {
    CopyCircle(source, offset);
    m_dStartAngle = source.m_dStartAngle;
    m_dEndAngle = source.m_dEndAngle;
}
