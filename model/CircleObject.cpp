/*
 * Keeps a circle as centre and radius and derives its shape by stepping PointAt around the turn:
 * the bounds by whole degrees, the screen line by a step that suits the zoom, the outline points
 * by a step that suits the radius. Frame, attributes and the first hit test come from CDrawObject,
 * whose part of the record is read and written ahead of the circle's own fields.
 */
#include "model/CircleObject.h"

#include "model/BoxBuilder.h"
#include "model/CurveAngles.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PlotText.h"
#include "model/PointField.h"
#include "model/StoredFields.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint16_t kTagCenter = 0x40A;
constexpr uint16_t kTagRadius = 0x413;
// Centre and radius; ReadCircle refuses a record that stores another count.
constexpr int32_t kTypeFields = 2;

} // namespace

CPointD CCircleObject::PointAt(double dAngle) const {
    const double a = dAngle * (std::numbers::pi / 180.0);
    return {m_ptCenter.x + m_dRadius * std::cos(a), m_ptCenter.y + m_dRadius * std::sin(a)};
}

double CCircleObject::DistanceToCurve(double x, double y) const {
    return std::fabs(m_dRadius - std::hypot(x - m_ptCenter.x, y - m_ptCenter.y));
}

void CCircleObject::RecalcBounds() {
    CBoxBuilder box;
    // Whole degrees include 0, 90, 180 and 270, where the circle reaches furthest on each axis, so
    // the box fits the circle and not just a polygon inside it.
    for (double a = 0.0; a <= 360.0; a += 1.0)
        box.Take(PointAt(a));
    m_rcBounds = box.Sorted();
}

void CCircleObject::DrawCircleHandles(CDeviceContext& dc, CDrawPage& page) const {
    page.DrawSquareHandle(dc, page.DocToDevice(m_ptCenter), 3, false, CDrawPage::hcBlack);
    for (const CPointD& pt : m_ptFrame)
        page.DrawSquareHandle(dc, page.DocToDevice(pt), 3, false, CDrawPage::hcBlack);
    for (int i = 0; i < 4; ++i)
        DrawEdgeArrow(dc, page, m_ptFrame, i);
}

bool CCircleObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted)
        return false;
    BeginDraw(dc, page, true);
    if (m_bShowNodes)
        DrawCircleHandles(dc, page);
    const CDevicePoint ptStart = page.DocToDevice(PointAt(0.0));
    page.MoveTo(dc, ptStart);
    const double dStep = ScreenStepAngle(page.m_dScale, m_dRadius);
    for (double a = 0.0; a <= 360.0; a += dStep)
        page.LineTo(dc, page.DocToDevice(PointAt(a)));
    // The step need not divide 360, so the last stretch back to angle 0 is drawn separately.
    page.LineTo(dc, ptStart);
    EndDraw(dc, page, true);
    return true;
}

bool CCircleObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    if (!IsPlotted())
        return true;
    // Always the whole circle from angle 0: neither the joined flag nor the reverse flag applies.
    CPlotText text(page);
    text.Add('M').AddPoint(PointAt(0.0)).Add(",W").AddPoint(m_ptCenter).Add(',');
    text.AddLength(m_dRadius).Add(',').AddLength(m_dRadius).Add(",0,3600").Add(CPlotText::kEndOfText);
    return text.WriteTo(sink);
}

void CCircleObject::ReadCircle(CDocFile& file, int nFields, int32_t nTypeFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, nTypeFields);
    // The header's tag is not checked: centre and radius are known by their order alone, which
    // must stay that of WriteCircle.
    SkipFieldHeader(file);
    ReadPoint(file, m_ptCenter);
    SkipFieldHeader(file);
    file.ReadDouble(m_dRadius);
}

void CCircleObject::WriteCircle(CDocFile& file, int32_t nTypeFields) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, nTypeFields);
    WritePointField(file, kTagCenter, m_ptCenter);
    WriteDoubleField(file, kTagRadius, m_dRadius);
}

void CCircleObject::Read(CDocFile& file, int nFields) {
    ReadCircle(file, nFields, kTypeFields);
}

void CCircleObject::Write(CDocFile& file) const {
    WriteCircle(file, kTypeFields);
}

int CCircleObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    // Anywhere inside the grown frame is a hit; the distance orders the candidates.
    if (pDistance)
        *pDistance = DistanceToCurve(x, y);
    // Marks of an earlier hit go first, since HitFrameHandle only sets them. Handles count only
    // when m_nSelCountAtHit is 1; the result is 2 for a handle and 1 for the circle itself.
    ClearHandleMarks();
    if (m_nSelCountAtHit != 1)
        return 1;
    return HitFrameHandle(x, y, tolX, tolY) == 2 ? 2 : 1;
}

size_t CCircleObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    const double dStep = OutlineStepAngle(m_dRadius);
    const auto n = static_cast<size_t>(360.0 / dStep);
    for (size_t i = 0; i < n; ++i)
        points.push_back(PointAt(static_cast<double>(i) * dStep));
    // Repeats the first point to close the outline. A radius of 1000 gives a step of 2 degrees, so
    // 180 points and this one, 181 in all.
    points.push_back(PointAt(0.0));
    return n + 1;
}

void CCircleObject::CopyCircle(const CCircleObject& source, const CPointD& offset) {
    CopyFrom(source, offset);
    m_ptCenter = {source.m_ptCenter.x + offset.x, source.m_ptCenter.y + offset.y};
    m_dRadius = source.m_dRadius;
}

void CCircleObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    CopyCircle(dynamic_cast<const CCircleObject&>(source), offset);
}
