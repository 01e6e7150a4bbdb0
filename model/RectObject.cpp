/*
 * Handles a shape that is fully given by four corners: bounds, drawing, plotting and storage all
 * walk the same array. Reading, writing, hit testing and copying let the base do its part first,
 * and the corners are read in the order in which they are written. The base's frame is separate
 * data, used here for the handles and for the handle part of a hit.
 */
#include "model/RectObject.h"

#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/PlotText.h"
#include "model/PointField.h"

namespace {

constexpr uint16_t kTagCorner = 0x40A;
constexpr int32_t kTypeFields = 4;

} // namespace

void CRectObject::RecalcBounds() {
    CBoxBuilder box;
    for (const CPointD& pt : m_ptCorner)
        box.Take(pt);
    m_rcBounds = box.Sorted();
}

bool CRectObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted)
        return false;
    BeginDraw(dc, page, true);
    std::array<CDevicePoint, 4> device;
    for (size_t i = 0; i < device.size(); ++i)
        device[i] = page.DocToDevice(m_ptCorner[i]);
    page.MoveTo(dc, device[0]);
    // The index runs to 4 and wraps, so the last line returns to corner 0.
    for (size_t i = 1; i <= device.size(); ++i)
        page.LineTo(dc, device[i % device.size()]);
    if (m_bShowNodes && !m_bNodeEdit)
        DrawCornerHandles(dc, page, device, m_ptFrame);
    EndDraw(dc, page, true);
    return true;
}

bool CRectObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    // Returns true: having nothing to plot is not a failed write.
    if (!IsPlotted())
        return true;
    // Reversed, the same outline runs the other way round from the same first corner.
    static constexpr size_t kForward[4] = {1, 2, 3, 0};
    static constexpr size_t kBackward[4] = {3, 2, 1, 0};
    const size_t* order = m_bReverse ? kBackward : kForward;
    CPlotText text(page);
    // The pen moves to corner 0 unless the pass is already joined; one D command then carries four
    // points, the last being corner 0 again.
    text.AddMoveUnlessJoined(m_ptCorner[0]).Add('D');
    for (size_t k = 0; k < 4; ++k) {
        if (k != 0)
            text.Add(',');
        text.AddPoint(m_ptCorner[order[k]]);
    }
    text.Add(CPlotText::kEndOfText);
    return text.WriteTo(sink);
}

void CRectObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    for (CPointD& pt : m_ptCorner) {
        SkipFieldHeader(file);
        ReadPoint(file, pt);
    }
}

void CRectObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    for (const CPointD& pt : m_ptCorner)
        WritePointField(file, kTagCorner, pt);
}

int CRectObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    // The distance orders the candidates; it does not decide the hit.
    if (pDistance)
        *pDistance = DistanceToSides(m_ptCorner, {x, y});
    ClearHandleMarks();
    // A frame handle gives 2; a point that merely passed the base's test gives 1, whatever its
    // distance from the sides.
    return HitFrameHandle(x, y, tolX, tolY) == 2 ? 2 : 1;
}

size_t CRectObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    points.insert(points.end(), m_ptCorner.begin(), m_ptCorner.end());
    points.push_back(m_ptCorner[0]);
    return m_ptCorner.size() + 1;
}

void CRectObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    // A source of another type throws std::bad_cast here, before this object has been changed.
    const auto& rect = dynamic_cast<const CRectObject&>(source);
    CopyFrom(rect, offset);
    for (size_t i = 0; i < m_ptCorner.size(); ++i)
        m_ptCorner[i] = Moved(rect.m_ptCorner[i], offset);
}
