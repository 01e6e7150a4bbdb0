/*
 * Plays a picture's records in order onto a device context. Play fits the frame into the target,
 * saves the context, sets defaults and hands each record to PlayRecord, which offers it to one
 * handler after another until one takes it. The handlers share the object table, the saved states
 * and m_state, which holds the mapping, the logical pen and other settings; a change of mapping
 * goes through ApplyMapping, which also scales the pen anew. Restoring the context at the end puts
 * the caller's settings back.
 */
#include "exchange/metafile/EmfPlayer.h"

#include "exchange/metafile/EllipseFigures.h"
#include "exchange/metafile/EmfRecordTypes.h"
#include "exchange/metafile/EmfRounding.h"

#include <cmath>
#include <utility>

namespace {

// The type and the size, four bytes each; no record is smaller.
constexpr size_t kRecordHead = 8;
// The counts of a figure record follow its bounds.
constexpr size_t kFigureCountAt = 24;

float FloatAt(const CEmfBytes& bytes, size_t nAt) {
    return bytes.F32(nAt);
}

} // namespace

CEmfPlayer::CEmfPlayer(std::span<const uint8_t> bytes, const CEmfReference& reference, CDeviceContext& dc)
    : m_bytes(bytes), m_reference(reference),
      m_dc(dc), m_state{CEmfMapping(reference.devicePixels, reference.deviceMillimetres), {}, 0} {}

// Returns 0 when the picture ran to its end record or to the last byte, and -1 when there is no
// fit or a record is broken. What came before a broken record has been drawn by then; without a
// fit the context is not changed at all.
int CEmfPlayer::Play(const CDeviceRect& target) {
    const std::optional<CWorldTransform> fit = CEmfMapping::FitFrame(
        m_reference.frame, m_reference.devicePixels, m_reference.deviceMillimetres, target);
    if (!fit)
        return -1;
    // Read before the context is changed: ApplyMapping, SetBrushOrigin and the region records all
    // end in this transform, so the picture lands where the caller's own drawing would.
    m_start = m_dc.GetWorldTransform();
    m_fit = *fit;
    m_objects.assign(size_t{m_reference.nHandles} + 1, CObject{});
    m_saved.clear();
    const int nBase = m_dc.SaveDC();
    m_dc.SetMetaClip();
    // A picture starts from the defaults of a fresh context, whatever the caller had selected.
    m_dc.SetBrush(CBrush{});
    m_dc.SetRasterOp(CDeviceContext::RasterOp::copyPen);
    m_dc.SetPolyFillMode(CDeviceContext::PolyFillMode::alternate);
    m_dc.SetTextColor(0);
    m_dc.SetBkMode(CDeviceContext::BkMode::opaque);
    m_dc.SetBkColor(0xFFFFFF);
    SetBrushOrigin(0, 0);
    m_dc.SetFont(CDcFont{});
    m_dc.MoveTo(0, 0);
    ApplyMapping();
    int nResult = -1;
    size_t nOffset = 0;
    while (m_bytes.Has(nOffset, kRecordHead)) {
        const uint32_t nType = m_bytes.U32(nOffset);
        const uint32_t nSize = m_bytes.U32(nOffset + 4);
        // A size of zero would never advance the walk. The record must also lie wholly within the
        // bytes, so the handlers need only check their fields against nSize.
        if (nSize < kRecordHead || nSize % 4 != 0 || !m_bytes.Has(nOffset, nSize))
            break;
        if (nType == emrEof) {
            nResult = 0;
            break;
        }
        PlayRecord(nType, nOffset, nSize);
        nOffset += nSize;
    }
    // Bytes that end without an end record still played all they held.
    if (nOffset == m_bytes.Size())
        nResult = 0;
    m_dc.RestoreDC(nBase);
    return nResult;
}

// A handler answers true for a type it knows, even if the record was too short to play, so a bad
// record is not offered further. PlayText comes last and gets whatever is left.
void CEmfPlayer::PlayRecord(uint32_t nType, size_t nOffset, uint32_t nSize) {
    if (PlayFigure(nType, nOffset, nSize) || PlayMapping(nType, nOffset, nSize) ||
        PlayState(nType, nOffset, nSize) || PlayPenBrush(nType, nOffset, nSize) ||
        PlayObject(nType, nOffset, nSize) || PlayPath(nType) || PlayBitmap(nType, nOffset, nSize) ||
        PlayClipRecord(nType, nOffset, nSize) || PlayPathFigure(nType, nOffset, nSize))
        return;
    PlayText(nType, nOffset, nSize);
}

// Reads a 32-bit count at nCountAt and the points right after it. They are appended, so callers
// clear the list or seed it with the current position first; nothing is appended when the answer
// is false. Short points take 4 bytes, long ones 8.
bool CEmfPlayer::ReadPoints(size_t nOffset, uint32_t nSize, size_t nCountAt, bool bShort,
                            std::vector<CDevicePoint>& points) const {
    if (nSize < nCountAt + 4)
        return false;
    const uint32_t nCount = m_bytes.U32(nOffset + nCountAt);
    const size_t nPointSize = bShort ? 4 : 8;
    // The check above keeps the subtraction from wrapping. A record of 44 bytes with its count at
    // 24 has room for (44 - 24 - 4) / 8 = 2 long points.
    if (nCount > (nSize - nCountAt - 4) / nPointSize)
        return false;
    const size_t nFirst = nOffset + nCountAt + 4;
    for (uint32_t k = 0; k < nCount; ++k) {
        const size_t nAt = nFirst + k * nPointSize;
        points.push_back(bShort ? CDevicePoint{m_bytes.I16(nAt), m_bytes.I16(nAt + 2)}
                                : CDevicePoint{m_bytes.I32(nAt), m_bytes.I32(nAt + 4)});
    }
    return true;
}

CDeviceRect CEmfPlayer::ReadRect(size_t nAt) const {
    return {m_bytes.I32(nAt), m_bytes.I32(nAt + 4), m_bytes.I32(nAt + 8), m_bytes.I32(nAt + 12)};
}

// Six floats in the order m11, m12, m21, m22, dx, dy, 24 bytes in all.
CWorldTransform CEmfPlayer::ReadTransform(size_t nAt) const {
    return {FloatAt(m_bytes, nAt),      FloatAt(m_bytes, nAt + 4),  FloatAt(m_bytes, nAt + 8),
            FloatAt(m_bytes, nAt + 12), FloatAt(m_bytes, nAt + 16), FloatAt(m_bytes, nAt + 20)};
}

// The record holds the number of figures at 24, the number of points at 28, one count per figure
// from 32, then the points of all figures in a row. A mismatch among them drops the whole record,
// and the answer is true even so.
bool CEmfPlayer::PlayPolyPoly(size_t nOffset, uint32_t nSize, bool bShort, bool bPolygon) {
    if (nSize < 32)
        return true;
    const uint32_t nFigures = m_bytes.U32(nOffset + 24);
    const uint32_t nTotal = m_bytes.U32(nOffset + 28);
    const uint64_t nRoom = nSize - 32;
    const size_t nPointSize = bShort ? 4 : 8;
    // The order matters: once the counts are known to fit, the second subtraction cannot wrap.
    // With 48 bytes of room, 2 figures and short points, (48 - 8) / 4 = 10 points fit.
    if (nFigures > nRoom / 4 || nTotal > (nRoom - uint64_t{nFigures} * 4) / nPointSize)
        return true;
    std::vector<uint32_t> counts(nFigures);
    uint64_t nSum = 0;
    for (uint32_t k = 0; k < nFigures; ++k) {
        counts[k] = m_bytes.U32(nOffset + 32 + size_t{k} * 4);
        nSum += counts[k];
    }
    // The slicing below relies on this: counts that add up to more than nTotal would take first()
    // past the end of the points.
    if (nSum != nTotal)
        return true;
    size_t nAt = nOffset + 32 + size_t{nFigures} * 4;
    m_points.clear();
    for (uint32_t i = 0; i < nTotal; ++i, nAt += nPointSize)
        m_points.push_back(bShort ? CDevicePoint{m_bytes.I16(nAt), m_bytes.I16(nAt + 2)}
                                  : CDevicePoint{m_bytes.I32(nAt), m_bytes.I32(nAt + 4)});
    // The polygons fill as one figure, so that one inside another is a hole.
    if (bPolygon) {
        m_dc.PolyPolygon(m_points, counts);
        return true;
    }
    // Open figures are drawn one by one: counts of 3 and 4 take points 0 to 2, then 3 to 6.
    std::span<const CDevicePoint> rest(m_points);
    for (const uint32_t nCount : counts) {
        m_dc.Polyline(rest.first(nCount));
        rest = rest.subspan(nCount);
    }
    return true;
}

bool CEmfPlayer::PlayFigure(uint32_t nType, size_t nOffset, uint32_t nSize) {
    // Relies on the short record types being numbered without a gap from the first to the last of
    // this range.
    const bool bShort = nType >= emrPolyBezier16 && nType <= emrPolyPolygon16;
    switch (nType) {
    case emrPolyBezier:
    case emrPolyBezier16:
    case emrPolygon:
    case emrPolygon16:
    case emrPolyline:
    case emrPolyline16:
        m_points.clear();
        if (ReadPoints(nOffset, nSize, kFigureCountAt, bShort, m_points)) {
            if (nType == emrPolyBezier || nType == emrPolyBezier16)
                m_dc.PolyBezier(m_points);
            else if (nType == emrPolygon || nType == emrPolygon16)
                m_dc.Polygon(m_points);
            else
                m_dc.Polyline(m_points);
        }
        return true;
    case emrPolyBezierTo:
    case emrPolyBezierTo16:
    case emrPolylineTo:
    case emrPolylineTo16:
        // From the current position, which moves to the last point.
        m_points.assign(1, m_dc.GetCurrentPosition());
        // The seed counts as one point, so a record without points draws nothing. The position
        // moves only after the context reports the figure drawn.
        if (ReadPoints(nOffset, nSize, kFigureCountAt, bShort, m_points) && m_points.size() > 1) {
            const bool bDrawn = nType == emrPolylineTo || nType == emrPolylineTo16
                                    ? m_dc.Polyline(m_points)
                                    : m_dc.PolyBezier(m_points);
            if (bDrawn)
                m_dc.MoveTo(m_points.back().x, m_points.back().y);
        }
        return true;
    case emrPolyPolyline:
    case emrPolyPolyline16:
    case emrPolyPolygon:
    case emrPolyPolygon16:
        return PlayPolyPoly(nOffset, nSize, bShort, nType == emrPolyPolygon || nType == emrPolyPolygon16);
    case emrMoveToEx:
    case emrLineTo:
        if (nSize >= 16) {
            if (nType == emrMoveToEx)
                m_dc.MoveTo(m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12));
            else
                m_dc.LineTo(m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12));
        }
        return true;
    case emrRectangle:
    case emrEllipse:
        if (nSize >= 24) {
            if (nType == emrRectangle)
                m_dc.Rectangle(ReadRect(nOffset + 8));
            else
                m_dc.Ellipse(ReadRect(nOffset + 8));
        }
        return true;
    case emrSetPixelV:
        if (nSize >= 20)
            m_dc.SetPixel(m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12),
                          m_bytes.U32(nOffset + 16) & 0xFFFFFF);
        return true;
    case emrArc:
    case emrChord:
    case emrPie:
        if (nSize >= 40) {
            const CDeviceRect box = ReadRect(nOffset + 8);
            CDevicePoint ptStart{m_bytes.I32(nOffset + 24), m_bytes.I32(nOffset + 28)};
            CDevicePoint ptEnd{m_bytes.I32(nOffset + 32), m_bytes.I32(nOffset + 36)};
            // Clockwise from the start is counter-clockwise from the end.
            if (m_state.bClockwise)
                std::swap(ptStart, ptEnd);
            if (nType == emrArc) {
                m_dc.Arc(box, ptStart, ptEnd);
                return true;
            }
            // A chord closes the arc straight, a pie through the centre.
            m_points = ArcPoints(box, ptStart, ptEnd);
            // The centre goes in front, so that closing the polygon gives two straight sides that
            // meet there. Summing in 64 bits keeps wide boxes from overflowing; a box from 10 to
            // 21 has its centre at 15.
            if (nType == emrPie && !m_points.empty())
                m_points.insert(m_points.begin(), {int32_t((int64_t(box.left) + box.right) / 2),
                                                   int32_t((int64_t(box.top) + box.bottom) / 2)});
            if (m_points.size() >= 3)
                m_dc.Polygon(m_points);
        }
        return true;
    case emrRoundRect:
        if (nSize >= 32) {
            m_points = RoundRectPoints(ReadRect(nOffset + 8),
                                       {m_bytes.I32(nOffset + 24), m_bytes.I32(nOffset + 28)});
            m_dc.Polygon(m_points);
        }
        return true;
    default:
        return false;
    }
}

bool CEmfPlayer::PlayMapping(uint32_t nType, size_t nOffset, uint32_t nSize) {
    CEmfMapping& mapping = m_state.mapping;
    // A copy of the whole mapping, so that a refusal by ApplyMapping can be undone whatever the
    // record changed.
    const CEmfMapping before = mapping;
    bool bChanged = false;
    switch (nType) {
    case emrSetMapMode:
        bChanged = nSize >= 12 && mapping.SetMapMode(m_bytes.I32(nOffset + 8));
        break;
    case emrSetWindowExtEx:
    case emrSetViewportExtEx:
        if (nSize >= 16) {
            const double cx = m_bytes.I32(nOffset + 8);
            const double cy = m_bytes.I32(nOffset + 12);
            bChanged =
                nType == emrSetWindowExtEx ? mapping.SetWindowExt(cx, cy) : mapping.SetViewportExt(cx, cy);
        }
        break;
    case emrSetWindowOrgEx:
    case emrSetViewportOrgEx:
        if (nSize >= 16) {
            const double x = m_bytes.I32(nOffset + 8);
            const double y = m_bytes.I32(nOffset + 12);
            if (nType == emrSetWindowOrgEx)
                mapping.SetWindowOrg(x, y);
            else
                mapping.SetViewportOrg(x, y);
            bChanged = true;
        }
        break;
    case emrScaleWindowExtEx:
    case emrScaleViewportExtEx:
        if (nSize >= 24) {
            const int32_t xNum = m_bytes.I32(nOffset + 8);
            const int32_t xDenom = m_bytes.I32(nOffset + 12);
            const int32_t yNum = m_bytes.I32(nOffset + 16);
            const int32_t yDenom = m_bytes.I32(nOffset + 20);
            bChanged = nType == emrScaleWindowExtEx ? mapping.ScaleWindowExt(xNum, xDenom, yNum, yDenom)
                                                    : mapping.ScaleViewportExt(xNum, xDenom, yNum, yDenom);
        }
        break;
    case emrSetWorldTransform:
        bChanged = nSize >= 32 && mapping.SetWorld(ReadTransform(nOffset + 8));
        break;
    case emrModifyWorldTransform:
        bChanged = nSize >= 36 && mapping.ModifyWorld(ReadTransform(nOffset + 8), m_bytes.U32(nOffset + 32));
        break;
    default:
        return false;
    }
    // A mapping that carries the picture beyond what the context can map (its numbers no longer
    // finite) is passed over, as other bad records are.
    if (bChanged && !ApplyMapping())
        mapping = before;
    return true;
}

// Builds the map from logical units to the device in four steps: world, page, fit and start. A
// page scale of 2, a fit of 0.5 and an unscaled start leave 100 units 100 pixels long. The pen
// comes after the transform because SelectPen reads it back from the context; on a refusal the pen
// is not touched.
bool CEmfPlayer::ApplyMapping() {
    const CWorldTransform total =
        ComposeTransforms(ComposeTransforms(m_state.mapping.WorldThenPage(), m_fit), m_start);
    if (!m_dc.SetWorldTransform(total))
        return false;
    SelectPen(m_state.pen);
    return true;
}

// Keeps the logical pen in m_state and gives the context a scaled copy, so that selecting it again
// after a change of mapping starts from the original lengths and rounding does not pile up.
void CEmfPlayer::SelectPen(const CLogicalPen& pen) {
    m_state.pen = pen;
    // The context takes pen widths and dashes in device units: the logical lengths under the whole map.
    const CWorldTransform xform = m_dc.GetWorldTransform();
    // The root of the determinant gives one scale for uneven axes: 4 across and 1 down give 2, so
    // a width of 3 becomes 6.
    const double scale = std::sqrt(std::fabs(xform.m11 * xform.m22 - xform.m12 * xform.m21));
    CPen device = pen;
    // Widths 0 and 1 pass unscaled; wider pens never shrink below one pixel.
    device.m_nWidth = pen.m_nWidth <= 1 ? pen.m_nWidth : std::max(1, Rounded(pen.m_nWidth * scale));
    for (int32_t& nLength : device.m_dashes)
        nLength = Rounded(nLength * scale);
    device.m_crColor &= 0xFFFFFF;
    device.m_fMiterLimit = m_state.fMiterLimit;
    m_dc.SetPen(device);
}

bool CEmfPlayer::PlayState(uint32_t nType, size_t nOffset, uint32_t nSize) {
    switch (nType) {
    // The context and m_saved grow together; the restore below relies on their matching level for
    // level.
    case emrSaveDc:
        m_dc.SaveDC();
        m_saved.push_back(m_state);
        return true;
    case emrRestoreDc: {
        if (nSize < 12)
            return true;
        // Relative levels count back from the latest; absolute ones from the picture's first save.
        const int32_t nLevel = m_bytes.I32(nOffset + 8);
        // With three saves, level -1 goes back 1 and level 1 goes back 3. The negation is done in
        // 64 bits because INT32_MIN has no positive 32-bit counterpart.
        const int64_t nBack = nLevel < 0 ? -int64_t{nLevel} : int64_t(m_saved.size()) - nLevel + 1;
        // Keeps the picture from restoring the level that Play saved for the caller.
        if (nLevel == 0 || nBack < 1 || nBack > int64_t(m_saved.size()))
            return true;
        m_dc.RestoreDC(static_cast<int>(-nBack));
        m_state = m_saved[m_saved.size() - static_cast<size_t>(nBack)];
        // The restored level and those after it are used up. The object table is not part of the
        // saved state: objects created since the save stay.
        m_saved.erase(m_saved.end() - nBack, m_saved.end());
        return true;
    }
    case emrSetPolyFillMode:
        if (nSize >= 12 && (m_bytes.U32(nOffset + 8) == 1 || m_bytes.U32(nOffset + 8) == 2))
            m_dc.SetPolyFillMode(m_bytes.U32(nOffset + 8) == 2 ? CDeviceContext::PolyFillMode::winding
                                                               : CDeviceContext::PolyFillMode::alternate);
        return true;
    case emrSetRop2:
        if (nSize >= 12) {
            using Op = CDeviceContext::RasterOp;
            // Raster ops other than these four leave the current one in force.
            switch (m_bytes.U32(nOffset + 8)) {
            case 13:
                m_dc.SetRasterOp(Op::copyPen);
                break;
            case 10:
                m_dc.SetRasterOp(Op::notXorPen);
                break;
            case 7:
                m_dc.SetRasterOp(Op::xorPen);
                break;
            case 6:
                m_dc.SetRasterOp(Op::notDest);
                break;
            default:
                break;
            }
        }
        return true;
    case emrSetTextColor:
        if (nSize >= 12)
            m_dc.SetTextColor(m_bytes.U32(nOffset + 8) & 0xFFFFFF);
        return true;
    case emrSetTextAlign:
        if (nSize >= 12)
            m_state.nTextAlign = m_bytes.U32(nOffset + 8);
        return true;
    case emrIntersectClipRect:
    case emrExcludeClipRect:
        if (nSize >= 24) {
            // These rectangles go to the context under the current mapping, unlike the regions of
            // PlayClipRecord.
            if (nType == emrIntersectClipRect)
                m_dc.IntersectClipRect(ReadRect(nOffset + 8));
            else
                m_dc.ExcludeClipRect(ReadRect(nOffset + 8));
        }
        return true;
    case emrSetMetaRgn:
        // The clip in force narrows the meta clip, which later clip resets return to.
        m_dc.SetMetaClip();
        return true;
    default:
        return false;
    }
}

// Brushes are tried first. An index that fits none of the branches changes nothing.
void CEmfPlayer::SelectStock(uint32_t nIndex) {
    if (const std::optional<CBrush> brush = StockBrush(nIndex))
        m_dc.SetBrush(*brush);
    else if (nIndex == 6 || nIndex == 7)
        SelectPen({CPen::Style::solid, 0, nIndex == 6 ? 0xFFFFFFu : 0u});
    else if (nIndex == 8)
        SelectPen({CPen::Style::null, 0, 0});
    else if (nIndex >= 10 && nIndex <= 17)
        m_dc.SetFont(CDcFont{});
    else if (nIndex == 19)
        SelectPen({});
}

bool CEmfPlayer::PlayObject(uint32_t nType, size_t nOffset, uint32_t nSize) {
    switch (nType) {
    case emrCreatePen:
        if (nSize >= 28 && IsHandle(m_bytes.U32(nOffset + 8)))
            m_objects[m_bytes.U32(nOffset + 8)] =
                CLogicalPen{PenStyleOf(m_bytes.U32(nOffset + 12)), std::max(0, m_bytes.I32(nOffset + 16)),
                            m_bytes.U32(nOffset + 24)};
        return true;
    case emrExtCreateFontIndirectW:
        // 104 bytes leave 92 from offset 12 on, the size of a LOGFONTW.
        if (nSize >= 104 && IsHandle(m_bytes.U32(nOffset + 8)))
            m_objects[m_bytes.U32(nOffset + 8)] = ReadFont(nOffset + 12);
        return true;
    case emrSelectObject: {
        if (nSize < 12)
            return true;
        const uint32_t nHandle = m_bytes.U32(nOffset + 8);
        if (nHandle & kStockFlag) {
            SelectStock(nHandle & ~kStockFlag);
        } else if (IsHandle(nHandle)) {
            // An empty slot matches none of the kinds, so selecting it changes nothing.
            const CObject& object = m_objects[nHandle];
            if (const auto* pPen = std::get_if<CLogicalPen>(&object))
                SelectPen(*pPen);
            else if (const auto* pBrush = std::get_if<CBrush>(&object))
                m_dc.SetBrush(*pBrush);
            else if (const auto* pFont = std::get_if<CDcFont>(&object))
                m_dc.SetFont(*pFont);
        }
        return true;
    }
    case emrDeleteObject:
        // What is selected stays in force until something else is.
        if (nSize >= 12 && IsHandle(m_bytes.U32(nOffset + 8)))
            m_objects[m_bytes.U32(nOffset + 8)] = std::monostate{};
        return true;
    default:
        return false;
    }
}

// The path lives in the context, so only the type is needed; figures played between begin and end
// go through the same context calls as outside.
bool CEmfPlayer::PlayPath(uint32_t nType) {
    switch (nType) {
    case emrBeginPath:
        m_dc.BeginPath();
        return true;
    case emrEndPath:
        m_dc.EndPath();
        return true;
    case emrAbortPath:
        m_dc.AbortPath();
        return true;
    case emrFillPath:
        m_dc.FillPath();
        return true;
    case emrStrokePath:
        m_dc.StrokePath();
        return true;
    case emrStrokeAndFillPath:
        m_dc.StrokeAndFillPath();
        return true;
    default:
        return false;
    }
}
