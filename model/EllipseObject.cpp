/*
 * Draws, plots, stores, hit-tests and copies an ellipse or elliptical arc. Drawing, plotting and
 * outline points go through GetOutline, which joins the frame with the angle range and refuses a
 * shape with nothing to draw; they then walk the angle and take points from the frame. CalcBounds
 * builds a missing frame from the stored parameters, so it has to run on a new object before those
 * walks can succeed. Handles use m_arcBox as it stands, so CalcArcFrom3Points has to refresh it
 * after the frame or the parameters change.
 */
#include "model/EllipseObject.h"

#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PlotText.h"
#include "model/PointField.h"
#include "model/RotatePointAbout.h"
#include "model/StoredFields.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr uint16_t kTagPoint = 0x40A;
constexpr uint16_t kTagParam = 0x414;
constexpr uint16_t kTagRatio = 0x415;
constexpr uint16_t kTagClosed = 0x416;
// Counts the fields Write adds after the base part: two points, the ratio, two parameters and the
// closed flag. It must change with them.
constexpr int32_t kTypeFields = 6;

constexpr double kDegPerRad = 57.29577951308232;
// Up to a tenth of a degree of shear the plotter's own ellipse record still fits the frame.
constexpr double kNativeShear = 0.0017453292519943296;

} // namespace

bool CEllipseObject::GetFrame(CEllipseFrame& frame) const {
    return frame.Set(m_ptFrame[0], m_ptFrame[1], m_ptFrame[3], m_ptCenter);
}

bool CEllipseObject::GetRange(CAngleRange& range) const {
    return NormaliseAngleRange(m_dStartParam * kDegPerRad, m_dEndParam * kDegPerRad, range);
}

bool CEllipseObject::GetOutline(CEllipseFrame& frame, CAngleRange& range) const {
    // Equal parameters are refused before the range is widened, because WidenEmptySweep would
    // otherwise turn them into a full ellipse.
    if (!GetFrame(frame) || m_dStartParam == m_dEndParam || !GetRange(range))
        return false;
    WidenEmptySweep(range);
    return true;
}

bool CEllipseObject::IsDrawable() const {
    CEllipseFrame frame;
    CAngleRange range;
    return GetOutline(frame, range);
}

bool CEllipseObject::IsClosedOutline(const CAngleRange& range) const {
    // Rounding up lets a sweep just short of a turn count as closed: 359.2 becomes 360, while
    // 359.0 stays open unless the flag's low bit is set.
    return (m_nClosed & 1) != 0 || std::ceil(range.Sweep()) >= 360.0;
}

// With bAligned the ellipse is boxed untilted and the corners are then turned about the centre:
// axis (3, 4) and ratio 0.5 give half-sizes 5 and 2.5, turned by about 53.13 degrees. m_rcBounds
// then holds the untilted box until a call with false replaces it.
void CEllipseObject::RecalcFrame(bool bAligned) {
    const double r1 = std::hypot(m_ptAxis.x, m_ptAxis.y);
    const double r2 = r1 * m_dRatio;
    const double dTilt = std::atan2(m_ptAxis.y, m_ptAxis.x);
    const double phi = bAligned ? 0.0 : dTilt;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    // Whole degrees of the eccentric angle; only those that can be extremes are evaluated.
    const CCoordinateWave x{r1 * c, -(r2 * s),
                            std::fabs(r1 * c) + std::fabs(r2 * s) + std::fabs(m_ptCenter.x)};
    const CCoordinateWave y{r1 * s, r2 * c, std::fabs(r1 * s) + std::fabs(r2 * c) + std::fabs(m_ptCenter.y)};
    CBoxBuilder box;
    ForEachWholeDegreeBoxSample(360, x, y, [&](int i) {
        const double t = i / kDegPerRad;
        box.Take(CPointD{r1 * c * std::cos(t) - r2 * s * std::sin(t) + m_ptCenter.x,
                         r1 * s * std::cos(t) + r2 * c * std::sin(t) + m_ptCenter.y});
    });
    m_rcBounds = box.Sorted();
    if (!bAligned)
        return;
    const CRectD& b = m_rcBounds;
    const double dDegrees = dTilt * kDegPerRad;
    const std::array<CPointD, 4> upright{
        {{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}}};
    for (size_t i = 0; i < upright.size(); ++i)
        m_ptFrame[i] = RotatePointAbout(dDegrees, m_ptCenter, upright[i]);
    m_dRotation = dDegrees;
}

bool CEllipseObject::CalcBounds() {
    // A new object has no frame yet: it is built from the stored parameters.
    const bool bUnset = (m_ptFrame[1].x == m_ptFrame[0].x && m_ptFrame[1].y == m_ptFrame[0].y) ||
                        (m_ptFrame[3].x == m_ptFrame[0].x && m_ptFrame[3].y == m_ptFrame[0].y);
    if (bUnset) {
        // The second call replaces the untilted box left by the first, so m_rcBounds covers the
        // whole tilted ellipse even if GetOutline then fails.
        RecalcFrame(true);
        RecalcFrame(false);
    }
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return false;
    m_rcBounds = frame.Bounds(range);
    return true;
}

bool CEllipseObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    CEllipseFrame frame;
    CAngleRange range;
    if (m_bDeleted || !GetOutline(frame, range))
        return false;
    // A closed outline is one path, filled as the fill asks; an open arc is stroked only.
    const bool bClosed = IsClosedOutline(range);
    BeginDraw(dc, page, bClosed);
    const bool bHandles = m_bShowNodes && m_bSelected;
    if (bHandles && !m_bNodeEdit) {
        if (m_nClosed != 0)
            page.DrawSquareHandle(dc, page.DocToDevice(m_ptCenter), 3, false, CDrawPage::hcBlack);
        std::array<CDevicePoint, 4> device;
        for (size_t i = 0; i < device.size(); ++i)
            device[i] = page.DocToDevice(m_arcBox[i]);
        DrawCornerHandles(dc, page, device, m_arcBox);
    }
    const bool bEndHandles =
        bHandles && m_nClosed == 0 && m_bNodeEdit && m_dStartParam + 2.0 * std::numbers::pi != m_dEndParam;
    // LineTo goes with MoveTo and ClippedLineTo with SetSegmentStart, so the start below must make
    // the same choice by bClosed.
    auto lineTo = [&](CDevicePoint pt) {
        if (bClosed)
            page.LineTo(dc, pt);
        else
            page.ClippedLineTo(dc, pt, m_nPenHalfWidth);
    };
    const CDevicePoint ptStart = page.DocToDevice(frame.PointAt(range.dStart));
    if (bEndHandles)
        page.DrawSquareHandle(dc, ptStart, 3, false, CDrawPage::hcBlack);
    if (bClosed)
        page.MoveTo(dc, ptStart);
    else
        page.SetSegmentStart(ptStart);
    const double dStep = ScreenStepAngle(page.m_dScale, frame.LongerHalfAxis());
    // The first step lands on the start itself; the line to ptEnd afterwards covers whatever the
    // last whole step leaves over.
    for (double t = range.dStart; t <= range.dEnd; t += dStep)
        lineTo(page.DocToDevice(frame.PointAt(t)));
    const CDevicePoint ptEnd = page.DocToDevice(frame.PointAt(range.dEnd));
    if (bEndHandles)
        page.DrawSquareHandle(dc, ptEnd, 3, false, CDrawPage::hcBlack);
    lineTo(ptEnd);
    EndDraw(dc, page, bClosed);
    return true;
}

// Either direction walks in equal steps from its own starting end, then adds the exact opposite
// end. Over 0 to 100 by 30 the reverse run gives 100, 70, 40, 10 and 0.
void CEllipseObject::AddPointRun(CPlotText& text, const CEllipseFrame& frame, const CAngleRange& range,
                                 bool bClosed, bool bReverse, double dStep) {
    text.Add('D');
    if (bReverse) {
        for (double t = range.dEnd; t >= range.dStart; t -= dStep)
            text.AddPoint(frame.PointAt(t)).Add(',');
    } else {
        for (double t = range.dStart; t <= range.dEnd; t += dStep)
            text.AddPoint(frame.PointAt(t)).Add(',');
    }
    text.AddPoint(frame.PointAt(bReverse ? range.dStart : range.dEnd)).Add(CPlotText::kEndOfText);
    if (bClosed)
        text.Add('D')
            .AddPoint(frame.PointAt(bReverse ? range.dEnd : range.dStart))
            .Add(CPlotText::kEndOfText);
}

// Converts the stored parameters without using the frame: an eccentric angle of 45 degrees with
// radii 2 and 1 becomes atan2(0.707, 1.414), about 26.57 degrees.
void CEllipseObject::PlotNative(CPlotText& text, const CDrawPage& page) const {
    const double r1 = std::hypot(m_ptAxis.x, m_ptAxis.y);
    const double r2 = r1 * m_dRatio;
    // The eccentric parameters as polar angles on the ellipse.
    double a1 = std::atan2(r2 * std::sin(m_dStartParam), r1 * std::cos(m_dStartParam)) * kDegPerRad;
    double a2 = std::atan2(r2 * std::sin(m_dEndParam), r1 * std::cos(m_dEndParam)) * kDegPerRad;
    if (a1 < 0.0)
        a1 += 360.0;
    if (a2 < 0.0)
        a2 += 360.0;
    // The end angle must not lie below the start: 350 and 10 become 350 and 370. The swap for a
    // reversed plot comes afterwards, since swapped angles would be ordered anew here.
    if (a2 < a1)
        a2 += 360.0;
    if (m_bReverse)
        std::swap(a1, a2);
    std::string strA1;
    std::string strA2;
    page.FormatPlotAngle(a1, strA1, false);
    page.FormatPlotAngle(a2, strA2, false);
    text.Add(page.m_bJoined ? ")1," : ")0,").AddPoint(m_ptCenter).Add(',');
    text.AddLength(r1).Add(',').AddLength(r2).Add(',').Add(strA1).Add(',').Add(strA2).Add(',');
    text.AddAngle(std::atan2(m_ptAxis.y, m_ptAxis.x) * kDegPerRad).Add(CPlotText::kEndOfText);
}

bool CEllipseObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    if (!IsPlotted())
        return true;
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return false;
    CPlotText text(page);
    // A flat frame has infinite shear and so takes the point run, as does an offset of 1 over a
    // height of 100.
    if (std::fabs(frame.Shear()) <= kNativeShear) {
        PlotNative(text, page);
    } else {
        const CPointD ptFirst = frame.PointAt(m_bReverse ? range.dEnd : range.dStart);
        text.AddMoveUnlessJoined(ptFirst);
        AddPointRun(text, frame, range, IsClosedOutline(range), m_bReverse,
                    ScreenStepAngle(page.m_dScale, frame.LongerHalfAxis()));
    }
    return text.WriteTo(sink);
}

// Fields are told apart by position alone, since centre and axis share one tag, as do both
// parameters. The order here must therefore match Write.
void CEllipseObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    SkipFieldHeader(file);
    ReadPoint(file, m_ptCenter);
    SkipFieldHeader(file);
    ReadPoint(file, m_ptAxis);
    SkipFieldHeader(file);
    file.ReadDouble(m_dRatio);
    SkipFieldHeader(file);
    file.ReadDouble(m_dStartParam);
    SkipFieldHeader(file);
    file.ReadDouble(m_dEndParam);
    SkipFieldHeader(file);
    file.ReadDword(m_nClosed);
}

void CEllipseObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    WritePointField(file, kTagPoint, m_ptCenter);
    WritePointField(file, kTagPoint, m_ptAxis);
    WriteDoubleField(file, kTagRatio, m_dRatio);
    WriteDoubleField(file, kTagParam, m_dStartParam);
    WriteDoubleField(file, kTagParam, m_dEndParam);
    WriteDwordField(file, kTagClosed, m_nClosed);
}

bool CEllipseObject::HitArcBox(double x, double y, double tolX, double tolY) const {
    return !m_bDeleted && HitFrame({x, y}, tolX, tolY, m_arcBox);
}

// The first match wins, corner i before the middle of the edge from i to i + 1, with corner 3
// joined to corner 0. Edges take no part while m_bRotateHandles is set.
int CEllipseObject::HitArcBoxHandle(const CPointD& pt, double tolX, double tolY) {
    for (size_t i = 0; i < m_arcBox.size(); ++i) {
        if (IsNear(pt, m_arcBox[i], tolX, tolY)) {
            m_nCornerMark[i] = 1;
            return 2;
        }
        if (!m_bRotateHandles && IsNear(pt, Midpoint(m_arcBox[i], m_arcBox[(i + 1) % 4]), tolX, tolY)) {
            m_nEdgeMark[i] = 1;
            return 2;
        }
    }
    return 0;
}

// Returns 0 for a miss, 1 for the object and 2 for a handle, which is marked. A point outside the
// arc box leaves pDistance and the marks untouched. Inside it, only an open arc in node editing,
// selected alone, must also be near the curve; otherwise the caller can judge by the distance.
int CEllipseObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (!HitArcBox(x, y, tolX, tolY))
        return 0;
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetFrame(frame) || m_dStartParam == m_dEndParam || !GetRange(range))
        return 0;
    const CPointD pt{x, y};
    double dBest = 2147483647.0;
    CPointD ptPrev = frame.PointAt(range.dStart);
    for (double t = range.dStart; t <= range.dEnd && dBest != 0.0; t += 1.0) {
        const CPointD ptNext = frame.PointAt(t);
        dBest = std::min(dBest, DistanceToLine(ptPrev, ptNext, pt));
        ptPrev = ptNext;
    }
    if (pDistance)
        *pDistance = dBest;
    ClearHandleMarks();
    m_bStartMark = false;
    m_bEndMark = false;
    if (m_nSelCountAtHit != 1)
        return 1;
    if (m_nClosed != 0 || !m_bNodeEdit)
        return HitArcBoxHandle(pt, tolX, tolY) == 2 ? 2 : 1;
    if (IsNear(pt, frame.PointAt(range.dStart), tolX, tolY)) {
        m_bStartMark = true;
        return 2;
    }
    // The end handle is where the drawing puts it, wherever the distance walk stopped.
    if (IsNear(pt, frame.PointAt(range.dEnd), tolX, tolY)) {
        m_bEndMark = true;
        return 2;
    }
    return dBest <= tolX ? 1 : 0;
}

void CEllipseObject::SelectAllNodes(int32_t nMark) {
    SetCornerMarks(nMark);
    m_bStartMark = nMark != 0;
    m_bEndMark = nMark != 0;
}

bool CEllipseObject::CalcArcFrom3Points() {
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return false;
    m_arcBox = frame.ArcBox(range);
    // ArcBox orders corners by the frame's axes, which differs from the frame's order when c3 lies
    // to the right of the first edge. With c0 (0, 0), c1 (4, 0) and c3 (0, -2) a full ellipse's
    // box starts at (0, -2); matching puts (0, 0) first, beside frame corner 0.
    OrderPointsByCorners(m_ptFrame, m_arcBox);
    return true;
}

size_t CEllipseObject::AppendArcPoints(std::vector<CPointD>& points, const CEllipseFrame& frame,
                                       const CAngleRange& range, bool bClosed, bool bReverse) {
    const double dStep = OutlineStepAngle(frame.LongerHalfAxis());
    // The count is cut to whole steps, at least one, so the last gap can exceed a step: a sweep of
    // 100 by 30 gives 0, 30, 60, then 100.
    const auto n = static_cast<size_t>(std::max(1.0, std::trunc(range.Sweep() / dStep)));
    for (size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(i) * dStep;
        points.push_back(frame.PointAt(bReverse ? range.dEnd - d : range.dStart + d));
    }
    // A closed outline ends on its first point.
    points.push_back(frame.PointAt(bClosed || bReverse ? range.dStart : range.dEnd));
    return n + 1;
}

size_t CEllipseObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return 0;
    const bool bClosed = IsClosedOutline(range);
    // Reversal is dropped for a closed outline, which would otherwise begin at the end angle but
    // finish on the start point.
    return AppendArcPoints(points, frame, range, bClosed, m_bReverse && !bClosed);
}

// The axis is a vector from the centre and so is not moved. The arc box is, which keeps the copy's
// handles in step without another CalcArcFrom3Points.
void CEllipseObject::CopyEllipse(const CEllipseObject& source, const CPointD& offset) {
    CopyFrom(source, offset);
    m_ptCenter = Moved(source.m_ptCenter, offset);
    m_ptAxis = source.m_ptAxis;
    m_dRatio = source.m_dRatio;
    m_dStartParam = source.m_dStartParam;
    m_dEndParam = source.m_dEndParam;
    m_nClosed = source.m_nClosed;
    for (size_t i = 0; i < m_arcBox.size(); ++i)
        m_arcBox[i] = Moved(source.m_arcBox[i], offset);
}

void CEllipseObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    // The reference cast throws std::bad_cast when the source is not an ellipse object, before
    // anything is copied.
    CopyEllipse(dynamic_cast<const CEllipseObject&>(source), offset);
}
