/*
 * Stands in for a drawing surface: calls change a simulated state and are appended to m_calls
 * instead of drawing. A method that changes the state, the path or the clip does so before it
 * calls Record, which copies the state and the clip as they then stand. Points gather in
 * m_pathPoints while a path is being built and are used up by a fill, a stroke or a clip. The clip
 * is a region in device pixels that stays within a floor, which SetMetaClip sets. Text is measured
 * by fixed proportions of the font height, so the results do not depend on installed fonts.
 */
#include "platform/RecordingDC.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

using Op = CRecordedCall::Op;

namespace {

CDeviceRegion Surface(const CDeviceCaps& caps) {
    // Used when the caps give no size: a square reaching 2^28 to each side of the origin, large
    // but well inside the 32-bit range.
    constexpr int32_t kWide = 1 << 28;
    if (caps.m_nWidth > 0 && caps.m_nHeight > 0)
        return CDeviceRegion(CDeviceRect{0, 0, caps.m_nWidth, caps.m_nHeight});
    return CDeviceRegion(CDeviceRect{-kWide, -kWide, kWide, kWide});
}

// The set operation of a mode that combines with the clip in force.
CDeviceRegion::Combine RegionCombine(CDeviceContext::ClipMode mode) {
    switch (mode) {
    case CDeviceContext::ClipMode::unite:
        return CDeviceRegion::Combine::unite;
    case CDeviceContext::ClipMode::exclusiveOr:
        return CDeviceRegion::Combine::exclusiveOr;
    case CDeviceContext::ClipMode::subtract:
        return CDeviceRegion::Combine::subtract;
    case CDeviceContext::ClipMode::intersect:
    // CombineClip deals with replace before it asks for an operation, so this case only completes
    // the switch.
    case CDeviceContext::ClipMode::replace:
        break;
    }
    return CDeviceRegion::Combine::intersect;
}

} // namespace

CRecordingDC::CRecordingDC(const CDeviceCaps& caps) : m_caps(caps) {
    // Clip and floor start equal, so a ResetClip before the first SetMetaClip gives back the whole
    // surface.
    m_clip.m_clip = m_clip.m_floor = Surface(caps);
}

std::vector<const CRecordedCall*> CRecordingDC::CallsOf(Op op) const {
    // The result points into m_calls and copies nothing, so it must not outlive the recorder or
    // its list of calls.
    std::vector<const CRecordedCall*> found;
    for (const CRecordedCall& call : m_calls) {
        if (call.m_op == op) {
            found.push_back(&call);
        }
    }
    return found;
}

// Rebuilds the single segments from the records. After MoveTo(0,0), LineTo(10,0) and PolylineTo
// with (10,5) and (0,5) the result is (0,0)-(10,0), (10,0)-(10,5) and (10,5)-(0,5). Polylines,
// polygons and other figures add no segment.
std::vector<std::pair<CDevicePoint, CDevicePoint>> CRecordingDC::Lines() const {
    std::vector<std::pair<CDevicePoint, CDevicePoint>> lines;
    // Each call keeps the state once it has taken effect: the one before holds where a line starts.
    CDevicePoint from;
    for (const CRecordedCall& call : m_calls) {
        if (call.m_op == Op::lineTo || call.m_op == Op::polylineTo)
            for (const CDevicePoint& to : call.m_points) {
                lines.emplace_back(from, to);
                from = to;
            }
        // Taken after calls of every kind, not just moves, because a RestoreDC can bring back
        // another current point.
        from = call.m_state.m_ptCurrent;
    }
    return lines;
}

// Call this after the state has changed, or the record shows the old one. The new entry is
// returned so that the caller can add the arguments; use the reference before anything else is
// recorded.
CRecordedCall& CRecordingDC::Record(Op op, bool bResult) {
    CRecordedCall& call = m_calls.emplace_back();
    call.m_op = op;
    call.m_bResult = bResult;
    call.m_state = m_state;
    call.m_clip = m_clip.m_clip;
    return call;
}

void CRecordingDC::AddToPath(std::span<const CDevicePoint> points) {
    // Callers pass their points without asking whether a path is open; outside one they are
    // dropped.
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
    // A refused font leaves the previous one in force, and the call is still recorded, with a
    // false result.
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
    // The path points and the clip with its floor are saved too, so a later RestoreDC also undoes
    // a BeginPath or a SetMetaClip made in between.
    const int nLevel = m_saved.Push({m_state, m_pathPoints, m_clip});
    Record(Op::saveDC).m_nLevel = nLevel;
    return nLevel;
}

bool CRecordingDC::RestoreDC(int nSavedDC) {
    std::optional<CSaved> saved = m_saved.Restore(nSavedDC);
    if (saved) {
        m_state = saved->m_state;
        m_pathPoints = std::move(saved->m_pathPoints);
        m_clip = std::move(saved->m_clip);
    }
    // The optional still has its value after the moves above, which only empty its members. On
    // failure nothing has changed, and the record keeps the level that was asked for.
    Record(Op::restoreDC, saved.has_value()).m_nLevel = nSavedDC;
    return saved.has_value();
}

void CRecordingDC::MoveTo(int32_t x, int32_t y) {
    const CDevicePoint pt{x, y};
    // The point joins the path even when no line follows, so a lone move can widen the path's
    // bounds.
    AddToPath({&pt, 1});
    m_state.m_ptCurrent = pt;
    Record(Op::moveTo).m_points = {pt};
}

void CRecordingDC::LineTo(int32_t x, int32_t y) {
    // The start goes into the path with the end: the current point may date from before BeginPath
    // and would otherwise be missing from the bounds.
    const std::array<CDevicePoint, 2> segment{m_state.m_ptCurrent, CDevicePoint{x, y}};
    AddToPath(segment);
    m_state.m_ptCurrent = segment[1];
    Record(Op::lineTo).m_points = {segment[1]};
}

void CRecordingDC::PolylineTo(std::span<const CDevicePoint> points) {
    // An empty list has no last point to move to, so it changes nothing and leaves no record.
    if (points.empty())
        return;
    std::vector<CDevicePoint> chain{m_state.m_ptCurrent};
    chain.insert(chain.end(), points.begin(), points.end());
    AddToPath(chain);
    m_state.m_ptCurrent = points.back();
    Record(Op::polylineTo).m_points.assign(points.begin(), points.end());
}

// Common to the figures given by points. A malformed one is still recorded with its points and a
// false result, but adds nothing to the path. The current position does not move in either case.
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
    // The start and end points are only recorded: they neither join the path nor move the current
    // position.
    CRecordedCall& call = Record(Op::arc);
    call.m_rect = rect;
    call.m_points = {ptStart, ptEnd};
}

void CRecordingDC::BeginPath() {
    m_state.m_pathPhase = CDcState::PathPhase::building;
    // A new path drops the points of an earlier one that was never used.
    m_pathPoints.clear();
    Record(Op::beginPath);
}

// The gathered points stay, because GetPathBounds reads them until UsePath consumes the path.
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
    // The points go only when the state hands over a closed path; after a failure they are kept,
    // and the call is recorded as failed.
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
    return SelectClipPath(ClipMode::intersect);
}

bool CRecordingDC::SelectClipPath(ClipMode mode) {
    // The bounds must be read before UsePath, which clears the points. The clip is combined with
    // this box, not with the path's exact shape: a triangle (0,0), (10,0), (0,10) counts as the
    // box around its corners.
    const std::optional<CDeviceRect> bounds = GetPathBounds();
    if (bounds)
        CombineClip(CDeviceRegion(*bounds), mode);
    const bool bOk = UsePath(Op::selectClipPath);
    // UsePath has just added its record, so the last entry is this call's.
    m_calls.back().m_clipMode = mode;
    return bOk;
}

std::optional<CDeviceRect> CRecordingDC::GetPathBounds() const {
    if (m_state.m_pathPhase != CDcState::PathPhase::closed || m_pathPoints.empty()) {
        return std::nullopt;
    }
    // The infinities let the first point set all four limits; the check for an empty path above
    // keeps them from reaching the result.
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

// All four corners are mapped, because under a rotation any of them can become an extreme. With x'
// = -y and y' = x, the rectangle (0,0)-(10,4) reaches from (-4,0) to (0,10).
CDeviceRect CRecordingDC::DeviceBox(const CDeviceRect& rect) const {
    double minX = HUGE_VAL;
    double minY = HUGE_VAL;
    double maxX = -HUGE_VAL;
    double maxY = -HUGE_VAL;
    for (const auto& [cx, cy] : {std::pair{rect.left, rect.top}, std::pair{rect.right, rect.top},
                                 std::pair{rect.left, rect.bottom}, std::pair{rect.right, rect.bottom}}) {
        double x = cx;
        double y = cy;
        m_state.m_transform.Map(x, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // The limits are rounded to whole pixels first, whereas GetPathBounds hands over its exact
    // ones.
    return CDeviceRect::Enclosing(std::round(minX), std::round(minY), std::round(maxX), std::round(maxY));
}

void CRecordingDC::CombineClip(const CDeviceRegion& region, ClipMode mode) {
    const CDeviceRegion combined =
        mode == ClipMode::replace ? region : m_clip.m_clip.Combined(region, RegionCombine(mode));
    // Cutting to the floor last keeps unite and replace from reaching beyond it. In one direction,
    // with the floor 0 to 100 and the clip 0 to 50, uniting 80 to 120 leaves 0 to 50 and 80 to
    // 100.
    m_clip.m_clip = combined.Combined(m_clip.m_floor, CDeviceRegion::Combine::intersect);
    // Tells OffsetClip that there is a clip besides the floor to move.
    m_clip.m_bOwn = true;
}

void CRecordingDC::IntersectClipRect(const CDeviceRect& rect) {
    CombineClip(CDeviceRegion(DeviceBox(rect)), ClipMode::intersect);
    Record(Op::intersectClipRect).m_rect = rect;
}

void CRecordingDC::ExcludeClipRect(const CDeviceRect& rect) {
    CombineClip(CDeviceRegion(DeviceBox(rect)), ClipMode::subtract);
    Record(Op::excludeClipRect).m_rect = rect;
}

void CRecordingDC::SelectClipRegion(std::span<const CDeviceRect> rects, ClipMode mode) {
    // Replacing with no rectangles removes the clip, just as ResetClip does; in the other modes an
    // empty list is still combined as a region.
    if (mode == ClipMode::replace && rects.empty()) {
        m_clip.m_clip = m_clip.m_floor;
        m_clip.m_bOwn = false;
    } else {
        std::vector<CDeviceRect> boxes;
        for (const CDeviceRect& rect : rects)
            boxes.push_back(DeviceBox(rect));
        CombineClip(CDeviceRegion(boxes), mode);
    }
    CRecordedCall& call = Record(Op::selectClipRegion);
    // The record keeps the rectangles as the caller gave them, while the clip was built from their
    // device boxes.
    call.m_rects.assign(rects.begin(), rects.end());
    call.m_clipMode = mode;
}

void CRecordingDC::OffsetClip(int32_t dx, int32_t dy) {
    // When only the floor is in force there is nothing to move, but the call is recorded all the
    // same.
    if (m_clip.m_bOwn) {
        const CWorldTransform& xf = m_state.m_transform;
        // An offset is a distance, so only the linear part of the transform counts and its
        // translation is left out. With m11 and m22 at 2 and the others at 0, the offset (3, 4)
        // moves the clip by 6 and 8 pixels.
        const double x = dx * xf.m11 + dy * xf.m21;
        const double y = dx * xf.m12 + dy * xf.m22;
        const auto device = [](double v) {
            // The clamp must come first, so that the rounded value fits into 32 bits.
            return static_cast<int32_t>(std::lround(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
        };
        // What is pushed beyond the floor is cut off for good: moving the clip back does not
        // restore it.
        m_clip.m_clip = m_clip.m_clip.Offset(device(x), device(y))
                            .Combined(m_clip.m_floor, CDeviceRegion::Combine::intersect);
    }
    Record(Op::offsetClip).m_points = {{dx, dy}};
}

void CRecordingDC::FillRegion(std::span<const CDeviceRect> rects, const CBrush& brush) {
    // The brush belongs to this record alone: the one in the state stays selected, and an open
    // path gains no points.
    CRecordedCall& call = Record(Op::fillRegion);
    call.m_rects.assign(rects.begin(), rects.end());
    call.m_brush = brush;
}

bool CRecordingDC::PolyPolygon(std::span<const CDevicePoint> points, std::span<const uint32_t> counts) {
    const bool bOk = RecordFigure(Op::polyPolygon, points, IsPolyPolygonShape(points.size(), counts));
    // The counts are kept for a malformed call too, in the entry that RecordFigure has just added.
    m_calls.back().m_counts.assign(counts.begin(), counts.end());
    return bOk;
}

bool CRecordingDC::CloseFigure() {
    // Adds no point, since the closing line runs between points already gathered and cannot widen
    // the bounds.
    const bool bOk = m_state.IsBuildingPath();
    Record(Op::closeFigure, bOk);
    return bOk;
}

bool CRecordingDC::FlattenPath() {
    // Succeeds only between EndPath and the use of the path; the gathered points are left as they
    // are.
    const bool bOk = m_state.m_pathPhase == CDcState::PathPhase::closed;
    Record(Op::flattenPath, bOk);
    return bOk;
}

bool CRecordingDC::WidenPath() {
    const bool bOk = m_state.m_pathPhase == CDcState::PathPhase::closed;
    Record(Op::widenPath, bOk);
    return bOk;
}

void CRecordingDC::SetPixel(int32_t x, int32_t y, uint32_t crColor) {
    CRecordedCall& call = Record(Op::setPixel);
    call.m_points = {{x, y}};
    call.m_crColor = crColor;
}

void CRecordingDC::ResetClip() {
    // Goes back to the floor, not to the whole surface, so a clip fixed by SetMetaClip survives.
    m_clip.m_clip = m_clip.m_floor;
    m_clip.m_bOwn = false;
    Record(Op::resetClip);
}

void CRecordingDC::SetMetaClip() {
    // Later resets and replacements cannot reach beyond this floor. Each further call can only
    // keep or narrow it; a RestoreDC to an earlier level brings the wider one back.
    m_clip.m_floor = m_clip.m_clip;
    m_clip.m_bOwn = false;
    Record(Op::setMetaClip);
}

namespace {

// UTF-8 continuation bytes do not start a character.
size_t CharCount(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx. The two bytes C3 A9 of one accented letter count
    // once, because A9 masked with C0 gives 80.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

CDcTextMetrics CRecordingDC::GetTextMetrics() const {
    const int32_t nFont = m_state.m_font.m_nHeight;
    // A negative height counts by its size and zero stands for 16. INT32_MIN is handled apart,
    // because its absolute value does not fit into 32 bits.
    const int32_t nHeight = nFont == 0 ? 16 : nFont == INT32_MIN ? INT32_MAX : std::abs(nFont);
    // A height of 16 gives 13, 3 and 16. Subtracting the truncated fifth keeps the first two
    // adding up to the height.
    return {nHeight - nHeight / 5, nHeight / 5, nHeight};
}

std::vector<int32_t> CRecordingDC::GetCharAdvances(std::string_view text) const {
    // Characters are equally wide: the font's own width when it is positive, else half the height,
    // so 8 for a height of 16. The result has one entry for each character, not for each byte.
    const int32_t nAdvance =
        m_state.m_font.m_nWidth > 0 ? m_state.m_font.m_nWidth : GetTextMetrics().nHeight / 2;
    return std::vector<int32_t>(CharCount(text), nAdvance);
}

CDeviceSize CRecordingDC::GetTextExtent(std::string_view text) const {
    const std::vector<int32_t> advances = GetCharAdvances(text);
    // The sum is kept in 64 bits and capped at the end, so a long text cannot overflow the width.
    int64_t nWidth = 0;
    for (const int32_t nAdvance : advances)
        nWidth += nAdvance;
    return {static_cast<int32_t>(std::min<int64_t>(nWidth, INT32_MAX)), GetTextMetrics().nHeight};
}

CRecordedCall& CRecordingDC::RecordText(int32_t x, int32_t y, std::string_view text,
                                        const CDeviceRect* pClip) {
    // Text leaves the current position and the path alone.
    CRecordedCall& call = Record(Op::textOut);
    call.m_points = {CDevicePoint{x, y}};
    call.m_strText = text;
    call.m_bClipped = pClip != nullptr;
    if (pClip) {
        call.m_rect = *pClip;
    }
    return call;
}

void CRecordingDC::TextOut(int32_t x, int32_t y, std::string_view text, const CDeviceRect* pClip) {
    RecordText(x, y, text, pClip);
}

void CRecordingDC::TextOutWithAdvances(int32_t x, int32_t y, std::string_view text,
                                       std::span<const CTextAdvance> advances, const CDeviceRect* pClip) {
    RecordText(x, y, text, pClip).m_advances.assign(advances.begin(), advances.end());
}

bool CRecordingDC::SetWorldTransform(const CWorldTransform& xform) {
    // A transform that cannot be inverted is refused and the old one stays; the record then shows
    // the one in force, not the one refused.
    const bool bOk = xform.IsInvertible();
    if (bOk) {
        m_state.m_transform = xform;
    }
    Record(Op::setWorldTransform, bOk);
    return bOk;
}

CRecordedCall& CRecordingDC::RecordBitmap(Op op, bool bOk, const CDeviceBitmap& bitmap,
                                          const CDeviceRect& rcSource, const CDeviceRect& rcDest) {
    CRecordedCall& call = Record(op, bOk);
    call.m_rect = rcDest;
    call.m_rcSource = rcSource;
    // The bitmap's data is read only after the caller's check accepted it. For a refused one the
    // record keeps the rectangles and leaves the bitmap fields at their defaults.
    if (bOk) {
        call.m_nBitmapWidth = bitmap.m_nWidth;
        call.m_nBitmapHeight = bitmap.m_nHeight;
        call.m_bitmapFormat = bitmap.m_format;
        // The rows are copied, so the caller may change or free the bitmap after the call.
        call.m_bitmapBytes.assign(bitmap.m_pBits, bitmap.m_pBits + bitmap.ByteCount());
        // Only an indexed format has a colour table, with four bytes an entry: 256 colours take
        // 1024 bytes.
        if (CDeviceBitmap::IsIndexed(bitmap.m_format))
            call.m_colorTable.assign(bitmap.m_pColorTable,
                                     bitmap.m_pColorTable + 4 * size_t(bitmap.m_nColorCount));
        call.m_bBottomUp = bitmap.m_bBottomUp;
    }
    return call;
}

bool CRecordingDC::StretchBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource,
                                 const CDeviceRect& rcDest, SourceOp op) {
    const bool bOk = bitmap.CanStretch(rcSource, rcDest);
    RecordBitmap(Op::stretchBitmap, bOk, bitmap, rcSource, rcDest).m_sourceOp = op;
    return bOk;
}

bool CRecordingDC::AlphaBlendBitmap(const CDeviceBitmap& bitmap, const CDeviceRect& rcSource,
                                    const CDeviceRect& rcDest, uint8_t nConstantAlpha, bool bPerPixelAlpha) {
    const bool bOk = bitmap.CanAlphaBlend(rcSource, rcDest, bPerPixelAlpha);
    CRecordedCall& call = RecordBitmap(Op::alphaBlendBitmap, bOk, bitmap, rcSource, rcDest);
    call.m_nConstantAlpha = nConstantAlpha;
    call.m_bPerPixelAlpha = bPerPixelAlpha;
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
    // Stored as given, without passing through the world transform.
    m_state.m_ptBrushOrigin = ptDevice;
    Record(Op::setBrushOrigin).m_points = {ptDevice};
}
