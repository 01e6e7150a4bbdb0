/*
 * Rounds a parallelogram by placing a small frame in each corner and running a quarter of an
 * ellipse through it. After a change of frame or divisors, RecalcFrame lays out the small frames,
 * SetUpCornerArcs derives the arcs from them, and RecalcBounds then reads the finished arcs.
 * Drawing, plotting and outline points come from the arcs, while the hit distance uses the
 * unrounded corners. The mirrored flag reverses both the order of the arcs and their parameters,
 * so the two must stay in step.
 */
#include "model/RoundRectObject.h"

#include "common/RotateVector.h"
#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PlotText.h"
#include "model/PointField.h"
#include "model/StoredFields.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

constexpr uint16_t kTagCorner = 0x40A;
constexpr uint16_t kTagDivisor = 0x415;
constexpr uint16_t kTagFlag = 0x416;
// Four corners, two flags and two divisors; the arcs follow as groups with counts of their own.
constexpr int32_t kTypeFields = 8;

constexpr double kMinFirstSide = 0.005;
// Any divisor this small already rounds a whole side; below it the quotient would stop being a
// number.
constexpr double kMinRoundDiv = 1e-6;

double Divisor(double d) {
    return d >= kMinRoundDiv ? d : kMinRoundDiv;
}

} // namespace

std::array<size_t, 4> CRoundRectObject::PathOrder() const {
    return m_bMirrored ? std::array<size_t, 4>{3, 2, 1, 0} : std::array<size_t, 4>{0, 1, 2, 3};
}

bool CRoundRectObject::RecalcFrame() {
    const auto& c = m_ptFrame;
    const CPointD ptMid = Midpoint(c[0], c[2]);
    const double dx = c[1].x - c[0].x;
    const double dy = c[1].y - c[0].y;
    const double L = std::hypot(dx, dy);
    // The negated comparison turns away a NaN length as well as a short side, before anything is
    // divided by L.
    if (!(L >= kMinFirstSide))
        return false;
    const double dSin = dy / L;
    const double dCos = dx / L;
    // Local axes: x along the first side, y across it.
    auto toLocal = [&](CPointD v) {
        RotateVector(v, dSin, dCos);
        return v;
    };
    auto toDrawing = [&](CPointD v) {
        RotateVector(v, -dSin, dCos);
        return Moved(v, ptMid);
    };
    const CPointD e = toLocal({c[3].x - c[0].x, c[3].y - c[0].y});
    // Going through the angle keeps this finite when the second side has no height, where e.x /
    // e.y would divide by zero. A side from (0,0) to (2,4) gives 0.5.
    const double t = std::tan(std::atan2(e.x, e.y)); // sideways offset of the second side per unit of height
    std::array<CPointD, 4> q;
    for (size_t i = 0; i < q.size(); ++i)
        q[i] = toLocal({c[i].x - ptMid.x, c[i].y - ptMid.y});
    const double H = q[2].y - q[0].y;
    // The width with the slant taken out. Frame (0,0), (10,0), (12,4), (2,4) has t = 0.5, H = 4
    // and W = 12 - 2 = 10; with both divisors 2, m = 4 gives rx = ry = 2 and s = 1.
    const double W = (q[2].x - q[0].x) - H * t;
    const double m = std::min(std::fabs(W), std::fabs(H));
    // This is the full width of an arc's frame, so the cap at the whole side still leaves room for
    // two quarter arcs to meet. The signs carry over, which keeps the small frames inside the
    // outline when H is negative.
    const double rx = std::copysign(std::min(m / Divisor(m_dRoundDivX), std::fabs(W)), W);
    const double ry = std::copysign(std::min(m / Divisor(m_dRoundDivY), std::fabs(H)), H);
    const double s = t * ry;
    // Each row keeps the corner order of the base's frame, and the outline's own corner sits in it
    // unchanged. In the example above, row 0 is (3,0), (5,0), (6,2), (4,2), measured from the
    // middle.
    const std::array<std::array<CPointD, 4>, 4> local{{
        {{{q[2].x - rx - s, q[2].y - ry}, {q[2].x - s, q[2].y - ry}, q[2], {q[2].x - rx, q[2].y}}},
        {{{q[3].x - s, q[3].y - ry}, {q[3].x + rx - s, q[3].y - ry}, {q[3].x + rx, q[3].y}, q[3]}},
        {{q[0], {q[0].x + rx, q[0].y}, {q[0].x + rx + s, q[0].y + ry}, {q[0].x + s, q[0].y + ry}}},
        {{{q[1].x - rx, q[1].y}, q[1], {q[1].x + s, q[1].y + ry}, {q[1].x - rx + s, q[1].y + ry}}},
    }};
    for (size_t i = 0; i < m_arcs.size(); ++i)
        for (size_t j = 0; j < 4; ++j)
            m_arcs[i].m_ptFrame[j] = toDrawing(local[i][j]);
    return true;
}

void CRoundRectObject::SetUpCornerArcs() {
    constexpr double kQuarter = std::numbers::pi / 2.0;
    for (size_t i = 0; i < m_arcs.size(); ++i) {
        CCornerArcObject& arc = m_arcs[i];
        const auto& f = arc.m_ptFrame;
        arc.m_ptCenter = Midpoint(f[0], f[2]);
        // The axis only matters when a frame is rebuilt from it: a flat corner rebuilds as nothing.
        const double r = std::min(std::hypot(f[1].x - f[0].x, f[1].y - f[0].y),
                                  std::hypot(f[3].x - f[0].x, f[3].y - f[0].y)) /
                         2.0;
        arc.m_ptAxis = {r, 0.0};
        arc.m_dRatio = 1.0;
        const double k = static_cast<double>(i);
        // Arc i takes quarter i of the turn. Arc 1 runs from 90 to 180 degrees, or mirrored from
        // -180 to -90, so in both path orders one arc's end parameter is the next one's start.
        arc.m_dStartParam = m_bMirrored ? -(k + 1.0) * kQuarter : k * kQuarter;
        arc.m_dEndParam = m_bMirrored ? -k * kQuarter : (k + 1.0) * kQuarter;
        arc.RecalcFromPoints();
    }
}

void CRoundRectObject::RecalcBounds() {
    const std::array<size_t, 4> order = PathOrder();
    CBoxBuilder box;
    // The start point goes in first, so the box holds a point even if no arc reports bounds.
    box.Take(m_arcs[order[0]].m_ptStart);
    for (size_t i : order)
        if (m_arcs[i].CalcBounds())
            box.Take(m_arcs[i].m_rcBounds);
    m_rcBounds = box.Sorted();
}

bool CRoundRectObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted)
        return false;
    BeginDraw(dc, page, true);
    if (m_bShowNodes && !m_bNodeEdit) {
        if (!m_bRotateHandles)
            page.DrawRoundHandle(dc, page.DocToDevice(m_arcs[0].m_ptCenter), 5, false, CDrawPage::hcGreen);
        std::array<CDevicePoint, 4> device;
        for (size_t i = 0; i < device.size(); ++i)
            device[i] = page.DocToDevice(m_ptCorner[i]);
        DrawCornerHandles(dc, page, device, m_ptFrame);
    }
    const std::array<size_t, 4> order = PathOrder();
    const CDevicePoint ptStart = page.DocToDevice(m_arcs[order[0]].m_ptStart);
    page.MoveTo(dc, ptStart);
    // The straight sides arise as each arc is joined on to the point where the one before stopped;
    // only the side back to the start is drawn explicitly.
    for (size_t i : order)
        m_arcs[i].Draw(dc, page);
    page.LineTo(dc, ptStart);
    EndDraw(dc, page, true);
    return true;
}

bool CRoundRectObject::Plot(CByteSink& sink, CDrawPage& page, int nContour) {
    if (!IsPlotted())
        return true;
    std::array<size_t, 4> order = PathOrder();
    // Taken before the order is reversed, so both directions start and end at this point.
    const CPointD ptStart = m_arcs[order[0]].m_ptStart;
    // Reversed, the pass leaves the start along the last side and meets the arcs from their ends.
    if (m_bReverse)
        std::reverse(order.begin(), order.end());
    bool bOk = true;
    if (!page.m_bJoined) {
        CPlotText move(page);
        bOk = move.AddMoveUnlessJoined(ptStart).WriteTo(sink);
    }
    for (size_t i : order) {
        CCornerArcObject& arc = m_arcs[i];
        if (!arc.IsDrawable())
            continue; // a flat corner has no points
        // The arc borrows the outline's direction for this one pass and gets false back
        // afterwards.
        arc.m_bReverse = m_bReverse;
        // Plot stands on the left of &&, so later arcs are still written after a failure, and the
        // failure is still reported.
        bOk = arc.Plot(sink, page, nContour) && bOk;
        arc.m_bReverse = false;
    }
    CPlotText close(page);
    close.Add('D').AddPoint(ptStart).Add(CPlotText::kEndOfText);
    return close.WriteTo(sink) && bOk;
}

void CRoundRectObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    for (CPointD& pt : m_ptCorner) {
        SkipFieldHeader(file);
        ReadPoint(file, pt);
    }
    SkipFieldHeader(file);
    m_bMirrored = ReadFlagByte(file);
    SkipFieldHeader(file);
    file.ReadDouble(m_dRoundDivX);
    SkipFieldHeader(file);
    file.ReadDouble(m_dRoundDivY);
    SkipFieldHeader(file);
    m_bRadiusMark = ReadFlagByte(file);
    for (CCornerArcObject& arc : m_arcs) {
        // Each arc is a group of its own whose first field must give the ellipse type. That field
        // is used up here, so the arc reads one field fewer.
        const int nCount = ReadGroupCount(file);
        uint16_t nTag = 0;
        uint8_t nType = 0;
        uint8_t nLength = 0;
        file.ReadTag(nTag, nType, nLength);
        int32_t nObjectType = 0;
        if (nTag != kTagType)
            ThrowFormatError();
        file.ReadDword(nObjectType);
        if (nObjectType != otEllipse)
            ThrowFormatError();
        arc.Read(file, nCount - 1);
    }
}

void CRoundRectObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    for (const CPointD& pt : m_ptCorner)
        WritePointField(file, kTagCorner, pt);
    WriteByteField(file, kTagFlag, m_bMirrored);
    WriteDoubleField(file, kTagDivisor, m_dRoundDivX);
    WriteDoubleField(file, kTagDivisor, m_dRoundDivY);
    WriteByteField(file, kTagFlag, m_bRadiusMark);
    for (const CCornerArcObject& arc : m_arcs)
        arc.Write(file);
}

int CRoundRectObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    double dDistance = 2147483647.0;
    for (size_t i = 0; i < m_ptCorner.size(); ++i)
        dDistance = std::min(dDistance, DistanceToLine(m_ptCorner[i], m_ptCorner[(i + 1) % 4], {x, y}));
    if (pDistance)
        *pDistance = dDistance;
    ClearHandleMarks();
    m_bRadiusMark = false;
    // The radius handle is tried before the frame handles and wins where they overlap; in rotate
    // mode it is neither drawn nor hit.
    if (!m_bRotateHandles && IsNear({x, y}, m_arcs[0].m_ptCenter, tolX, tolY)) {
        m_bRadiusMark = true;
        return 2;
    }
    return HitFrameHandle(x, y, tolX, tolY) == 2 ? 2 : 1;
}

void CRoundRectObject::SelectAllNodes(int32_t nMark) {
    SetCornerMarks(nMark);
    m_bRadiusMark = nMark != 0;
}

size_t CRoundRectObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    const size_t nFirst = points.size();
    // Entered at arc 0 whichever way the outline runs.
    static constexpr std::array<size_t, 4> kForward{0, 1, 2, 3};
    // The same cycle as 3, 2, 1, 0, entered at its last arc, so that arc 0's start closes the list
    // in both cases.
    static constexpr std::array<size_t, 4> kMirrored{0, 3, 2, 1};
    for (size_t i : m_bMirrored ? kMirrored : kForward)
        m_arcs[i].AppendOutlinePoints(points);
    points.push_back(m_arcs[0].m_ptStart);
    if (m_bReverse)
        std::reverse(points.begin() + static_cast<std::ptrdiff_t>(nFirst), points.end());
    return points.size() - nFirst;
}

void CRoundRectObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    const auto& rect = dynamic_cast<const CRoundRectObject&>(source);
    CopyFrom(rect, offset);
    for (size_t i = 0; i < m_ptCorner.size(); ++i)
        m_ptCorner[i] = Moved(rect.m_ptCorner[i], offset);
    m_bMirrored = rect.m_bMirrored;
    m_dRoundDivX = rect.m_dRoundDivX;
    m_dRoundDivY = rect.m_dRoundDivY;
    // The finished arcs are moved along with the corners, so the copy needs no new layout. The
    // radius mark is selection state and is not copied.
    for (size_t i = 0; i < m_arcs.size(); ++i)
        m_arcs[i].CopyArc(rect.m_arcs[i], offset);
}
