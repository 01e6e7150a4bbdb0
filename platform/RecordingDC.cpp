#include "platform/RecordingDC.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

using Op = CRecordedCall::Op;

CRecordingDC::CRecordingDC(const CDeviceCaps& caps) : m_caps(caps) {}

std::vector<const CRecordedCall*> CRecordingDC::CallsOf(Op op) const {
    std::vector<const CRecordedCall*> found;
    for (const CRecordedCall& call : m_calls) {
        if (call.m_op == op) {
            found.push_back(&call);
        }
    }
    return found;
}

CRecordedCall& CRecordingDC::Record(Op op, bool bResult) {
    CRecordedCall& call = m_calls.emplace_back();
    call.m_op = op;
    call.m_bResult = bResult;
    call.m_state = m_state;
    return call;
}

void CRecordingDC::AddToPath(std::span<const CDevicePoint> points) {
    if (!m_state.IsBuildingPath()) {
        return;
    }
    m_pathPoints.insert(m_pathPoints.end(), points.begin(), points.end());
}

void CRecordingDC::SetPen(const CPen& pen) {
    m_state.m_pen = pen;
    Record(Op::setPen);
}

void CRecordingDC::SetBrush(const CBrush& brush) {
    m_state.m_brush = brush;
    Record(Op::setBrush);
}

void CRecordingDC::SetRasterOp(RasterOp rop) {
    m_state.m_rop = rop;
    Record(Op::setRasterOp);
}

void CRecordingDC::SetPolyFillMode(PolyFillMode mode) {
    m_state.m_fillMode = mode;
    Record(Op::setPolyFillMode);
}

bool CRecordingDC::SetFont(const CDcFont& font) {
    if (!m_bRefuseFonts) {
        m_state.m_font = font;
    }
    Record(Op::setFont, !m_bRefuseFonts);
    return !m_bRefuseFonts;
}

void CRecordingDC::SetTextColor(uint32_t crColor) {
    m_state.m_crText = crColor;
    Record(Op::setTextColor);
}

int CRecordingDC::SaveDC() {
    const int nLevel = m_saved.Push({m_state, m_pathPoints});
    Record(Op::saveDC).m_nLevel = nLevel;
    return nLevel;
}

bool CRecordingDC::RestoreDC(int nSavedDC) {
    std::optional<CSaved> saved = m_saved.Restore(nSavedDC);
    if (saved) {
        m_state = saved->m_state;
        m_pathPoints = std::move(saved->m_pathPoints);
    }
    Record(Op::restoreDC, saved.has_value()).m_nLevel = nSavedDC;
    return saved.has_value();
}

void CRecordingDC::MoveTo(int32_t x, int32_t y) {
    const CDevicePoint pt{x, y};
    AddToPath({&pt, 1});
    m_state.m_ptCurrent = pt;
    Record(Op::moveTo).m_points = {pt};
}

void CRecordingDC::LineTo(int32_t x, int32_t y) {
    const std::array<CDevicePoint, 2> segment{m_state.m_ptCurrent, CDevicePoint{x, y}};
    AddToPath(segment);
    m_state.m_ptCurrent = segment[1];
    Record(Op::lineTo).m_points = {segment[1]};
}

bool CRecordingDC::RecordFigure(Op op, std::span<const CDevicePoint> points, bool bWellFormed) {
    if (bWellFormed) {
        AddToPath(points);
    }
    Record(op, bWellFormed).m_points.assign(points.begin(), points.end());
    return bWellFormed;
}

bool CRecordingDC::Polyline(std::span<const CDevicePoint> points) {
    return RecordFigure(Op::polyline, points, IsPolylineCount(points.size()));
}

bool CRecordingDC::Polygon(std::span<const CDevicePoint> points) {
    return RecordFigure(Op::polygon, points, IsPolylineCount(points.size()));
}

bool CRecordingDC::PolyBezier(std::span<const CDevicePoint> points) {
    return RecordFigure(Op::polyBezier, points, IsPolyBezierCount(points.size()));
}

namespace {

std::array<CDevicePoint, 2> Corners(const CDeviceRect& rect) {
    const CDeviceRect box = rect.OutlineBox();
    return {CDevicePoint{box.left, box.top}, CDevicePoint{box.right, box.bottom}};
}

} // namespace

void CRecordingDC::Rectangle(const CDeviceRect& rect) {
    AddToPath(Corners(rect));
    Record(Op::rectangle).m_rect = rect;
}

void CRecordingDC::Ellipse(const CDeviceRect& rect) {
    AddToPath(Corners(rect));
    Record(Op::ellipse).m_rect = rect;
}

void CRecordingDC::Arc(const CDeviceRect& rect, CDevicePoint ptStart, CDevicePoint ptEnd) {
    // The arc's own box is not worked out: the ellipse's box stands for it.
    AddToPath(Corners(rect));
    CRecordedCall& call = Record(Op::arc);
    call.m_rect = rect;
    call.m_points = {ptStart, ptEnd};
}

void CRecordingDC::BeginPath() {
    m_state.m_pathPhase = CDcState::PathPhase::building;
    m_pathPoints.clear();
    Record(Op::beginPath);
}

bool CRecordingDC::EndPath() {
    const bool bOk = m_state.EndPath();
    Record(Op::endPath, bOk);
    return bOk;
}

void CRecordingDC::AbortPath() {
    m_state.m_pathPhase = CDcState::PathPhase::none;
    m_pathPoints.clear();
    Record(Op::abortPath);
}

bool CRecordingDC::UsePath(Op op) {
    const bool bOk = m_state.TakeClosedPath();
    if (bOk) {
        m_pathPoints.clear();
    }
    Record(op, bOk);
    return bOk;
}

bool CRecordingDC::FillPath() {
    return UsePath(Op::fillPath);
}
bool CRecordingDC::StrokePath() {
    return UsePath(Op::strokePath);
}
bool CRecordingDC::StrokeAndFillPath() {
    return UsePath(Op::strokeAndFillPath);
}
bool CRecordingDC::SelectClipPath() {
    return UsePath(Op::selectClipPath);
}

std::optional<CDeviceRect> CRecordingDC::GetPathBounds() const {
    if (m_state.m_pathPhase != CDcState::PathPhase::closed || m_pathPoints.empty()) {
        return std::nullopt;
    }
    double minX = HUGE_VAL;
    double minY = HUGE_VAL;
    double maxX = -HUGE_VAL;
    double maxY = -HUGE_VAL;
    for (const CDevicePoint& pt : m_pathPoints) {
        double x = pt.x;
        double y = pt.y;
        m_state.m_transform.Map(x, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    return CDeviceRect::Enclosing(minX, minY, maxX, maxY);
}

void CRecordingDC::IntersectClipRect(const CDeviceRect& rect) {
    Record(Op::intersectClipRect).m_rect = rect;
}

void CRecordingDC::ExcludeClipRect(const CDeviceRect& rect) {
    Record(Op::excludeClipRect).m_rect = rect;
}

void CRecordingDC::SetPixel(int32_t x, int32_t y, uint32_t crColor) {
    CRecordedCall& call = Record(Op::setPixel);
    call.m_points = {{x, y}};
    call.m_crColor = crColor;
}

void CRecordingDC::ResetClip() {
    Record(Op::resetClip);
}

void CRecordingDC::SetMetaClip() {
    Record(Op::setMetaClip);
}

CDeviceSize CRecordingDC::GetTextExtent(std::string_view text) const {
    const int32_t nHeight = m_state.m_font.m_nHeight == 0 ? 16 : std::abs(m_state.m_font.m_nHeight);
    // UTF-8 continuation bytes do not start a character.
    const auto nChars = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return {static_cast<int32_t>(nChars) * (nHeight / 2), nHeight};
}

void CRecordingDC::TextOut(int32_t x, int32_t y, std::string_view text, const CDeviceRect* pClip) {
    CRecordedCall& call = Record(Op::textOut);
    call.m_points = {CDevicePoint{x, y}};
    call.m_strText = text;
    call.m_bClipped = pClip != nullptr;
    if (pClip) {
        call.m_rect = *pClip;
    }
}

bool CRecordingDC::SetWorldTransform(const CWorldTransform& xform) {
    const bool bOk = xform.IsInvertible();
    if (bOk) {
        m_state.m_transform = xform;
    }
    Record(Op::setWorldTransform, bOk);
    return bOk;
}

bool CRecordingDC::StretchBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource,
                                 const CDeviceRect& rcDest, SourceOp op) {
    const bool bOk = bitmap.CanStretch(rcSource, rcDest);
    CRecordedCall& call = Record(Op::stretchBitmap, bOk);
    call.m_rect = rcDest;
    call.m_rcSource = rcSource;
    if (bOk) {
        call.m_nBitmapWidth = bitmap.m_nWidth;
        call.m_nBitmapHeight = bitmap.m_nHeight;
        call.m_bitmapFormat = bitmap.m_format;
        call.m_bitmapBytes.assign(bitmap.m_pBits, bitmap.m_pBits + bitmap.ByteCount());
        if (CDeviceBitmap::IsIndexed(bitmap.m_format))
            call.m_colorTable.assign(bitmap.m_pColorTable,
                                     bitmap.m_pColorTable + 4 * size_t(bitmap.m_nColorCount));
        call.m_bBottomUp = bitmap.m_bBottomUp;
        call.m_sourceOp = op;
    }
    return bOk;
}

void CRecordingDC::SetBkMode(BkMode mode) {
    m_state.m_bkMode = mode;
    Record(Op::setBkMode);
}

void CRecordingDC::SetBkColor(uint32_t crColor) {
    m_state.m_crBk = crColor;
    Record(Op::setBkColor);
}

void CRecordingDC::SetBrushOrigin(CDevicePoint ptDevice) {
    m_state.m_ptBrushOrigin = ptDevice;
    Record(Op::setBrushOrigin).m_points = {ptDevice};
}
