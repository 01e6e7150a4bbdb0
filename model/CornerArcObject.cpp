/*
 * Draws, plots, stores and copies a quarter-ellipse corner as a stretch of its owner's outline.
 * GetOutline supplies the ellipse frame and the angle range that drawing, plotting and the outline
 * points start from, and when it fails they produce nothing. The two end points are stored beside
 * the frame, so RecalcFromPoints has to run after the frame or the range changes.
 */
#include "model/CornerArcObject.h"

#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PlotText.h"
#include "model/PointField.h"

namespace {

// Both end points are stored under this one tag, so only their order tells the start from the end.
constexpr uint16_t kTagPoint = 0x40A;
constexpr int32_t kTypeFields = 2;

} // namespace

bool CCornerArcObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return false;
    // The first line is the straight side from the previous arc.
    page.LineTo(dc, page.DocToDevice(frame.PointAt(range.dStart)));
    const double dStep = ScreenStepAngle(page.m_dScale, frame.LongerHalfAxis());
    for (double t = range.dStart; t <= range.dEnd; t += dStep)
        page.LineTo(dc, page.DocToDevice(frame.PointAt(t)));
    // The steps need not land on the end angle, so it is drawn separately; the next straight side
    // starts from this point.
    page.LineTo(dc, page.DocToDevice(frame.PointAt(range.dEnd)));
    return true;
}

bool CCornerArcObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return false;
    CPlotText text(page);
    AddPointRun(text, frame, range, IsClosedOutline(range), m_bReverse,
                ScreenStepAngle(page.m_dScale, frame.LongerHalfAxis()));
    return text.WriteTo(sink);
}

void CCornerArcObject::Read(CDocFile& file, int nFields) {
    // The ellipse's part of the record comes first, then this type's own count field and the two
    // points, as Write puts them out.
    CEllipseObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    SkipFieldHeader(file);
    ReadPoint(file, m_ptStart);
    SkipFieldHeader(file);
    ReadPoint(file, m_ptEnd);
}

void CCornerArcObject::Write(CDocFile& file) const {
    CEllipseObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    WritePointField(file, kTagPoint, m_ptStart);
    WritePointField(file, kTagPoint, m_ptEnd);
}

size_t CCornerArcObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return 0;
    return AppendArcPoints(points, frame, range, false, false);
}

void CCornerArcObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    // A source of another type makes the reference cast throw std::bad_cast.
    CopyArc(dynamic_cast<const CCornerArcObject&>(source), offset);
}

void CCornerArcObject::CopyArc(const CCornerArcObject& source, const CPointD& offset) {
    CopyEllipse(source, offset);
    m_ptStart = {source.m_ptStart.x + offset.x, source.m_ptStart.y + offset.y};
    m_ptEnd = {source.m_ptEnd.x + offset.x, source.m_ptEnd.y + offset.y};
}

bool CCornerArcObject::RecalcFromPoints() {
    CEllipseFrame frame;
    CAngleRange range;
    if (!GetOutline(frame, range))
        return false;
    m_ptStart = frame.PointAt(range.dStart);
    m_ptEnd = frame.PointAt(range.dEnd);
    return true;
}
