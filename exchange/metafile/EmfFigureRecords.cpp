// The path records that close, flatten and widen the path, and the figures drawn from the current
// position: arcs to a point, arcs by angle, and figures of typed points.

#include "exchange/metafile/EllipseFigures.h"
#include "exchange/metafile/EmfPlayer.h"
#include "exchange/metafile/EmfRecordTypes.h"

#include <algorithm>
#include <cmath>

namespace {

// The point types of a typed-point figure; the closing flag may go with a line or a curve's end.
enum : uint8_t { ptCloseFigure = 1, ptLineTo = 2, ptBezierTo = 4, ptMoveTo = 6 };
enum : uint32_t { adCounterClockwise = 1, adClockwise = 2 };

// TRUE when every type is known and the curves come in threes, each three ending at one point
// that alone may close its figure.
bool AreWellTyped(std::span<const uint8_t> types) {
    for (size_t i = 0; i < types.size(); ++i) {
        const uint8_t kind = types[i] & ~ptCloseFigure;
        if (kind == ptMoveTo && !(types[i] & ptCloseFigure))
            continue;
        if (kind == ptLineTo)
            continue;
        if (kind != ptBezierTo || i + 2 >= types.size() || (types[i] & ptCloseFigure) ||
            types[i + 1] != ptBezierTo || (types[i + 2] & ~ptCloseFigure) != ptBezierTo)
            return false;
        i += 2;
    }
    return true;
}

} // namespace

bool CEmfPlayer::PlayPathFigure(uint32_t nType, size_t nOffset, uint32_t nSize) {
    switch (nType) {
    case emrCloseFigure:
        m_dc.CloseFigure();
        return true;
    case emrFlattenPath:
        m_dc.FlattenPath();
        return true;
    case emrWidenPath:
        m_dc.WidenPath();
        return true;
    case emrSetArcDirection:
        if (nSize >= 12 &&
            (m_bytes.U32(nOffset + 8) == adCounterClockwise || m_bytes.U32(nOffset + 8) == adClockwise))
            m_state.bClockwise = m_bytes.U32(nOffset + 8) == adClockwise;
        return true;
    case emrArcTo:
        if (nSize >= 40) {
            const CDevicePoint ptStart{m_bytes.I32(nOffset + 24), m_bytes.I32(nOffset + 28)};
            const CDevicePoint ptEnd{m_bytes.I32(nOffset + 32), m_bytes.I32(nOffset + 36)};
            // Clockwise from the start is counter-clockwise from the end, walked back.
            const bool bClockwise = m_state.bClockwise;
            m_points =
                ArcPoints(ReadRect(nOffset + 8), bClockwise ? ptEnd : ptStart, bClockwise ? ptStart : ptEnd);
            if (bClockwise)
                std::reverse(m_points.begin(), m_points.end());
            DrawFromCurrent(m_points, false);
        }
        return true;
    case emrAngleArc:
        if (nSize >= 28) {
            const uint32_t nRadius = m_bytes.U32(nOffset + 16);
            const double dStart = m_bytes.F32(nOffset + 20);
            const double dSweep = m_bytes.F32(nOffset + 24);
            if (nRadius <= uint32_t{INT32_MAX} && std::isfinite(dStart) && std::isfinite(dSweep)) {
                m_points = AngleArcPoints({m_bytes.I32(nOffset + 8), m_bytes.I32(nOffset + 12)}, nRadius,
                                          dStart, dSweep);
                DrawFromCurrent(m_points, false);
            }
        }
        return true;
    case emrPolyDraw:
    case emrPolyDraw16:
        PlayPolyDraw(nOffset, nSize, nType == emrPolyDraw16);
        return true;
    default:
        return false;
    }
}

void CEmfPlayer::DrawFromCurrent(std::span<const CDevicePoint> points, bool bCurves) {
    if (points.empty())
        return;
    std::vector<CDevicePoint> figure{m_dc.GetCurrentPosition()};
    figure.insert(figure.end(), points.begin(), points.end());
    if (bCurves ? m_dc.PolyBezier(figure) : m_dc.Polyline(figure))
        m_dc.MoveTo(figure.back().x, figure.back().y);
}

void CEmfPlayer::PlayPolyDraw(size_t nOffset, uint32_t nSize, bool bShort) {
    m_points.clear();
    if (!ReadPoints(nOffset, nSize, 24, bShort, m_points))
        return;
    const size_t nTypesAt = 28 + m_points.size() * (bShort ? 4 : 8);
    if (m_points.size() > nSize - nTypesAt)
        return;
    const std::span<const uint8_t> types(m_bytes.At(nOffset + nTypesAt), m_points.size());
    if (!AreWellTyped(types))
        return;
    const std::vector<CDevicePoint> points = m_points;
    CDevicePoint ptFigureStart = m_dc.GetCurrentPosition();
    for (size_t i = 0; i < points.size();) {
        const uint8_t kind = types[i] & ~ptCloseFigure;
        if (kind == ptMoveTo) {
            ptFigureStart = points[i];
            m_dc.MoveTo(points[i].x, points[i].y);
            ++i;
            continue;
        }
        // A run of one kind, up to the point that closes the figure.
        size_t nEnd = i;
        while (nEnd < points.size() && (types[nEnd] & ~ptCloseFigure) == kind &&
               (nEnd == i || !(types[nEnd - 1] & ptCloseFigure)))
            ++nEnd;
        DrawFromCurrent(std::span(points).subspan(i, nEnd - i), kind == ptBezierTo);
        if (types[nEnd - 1] & ptCloseFigure) {
            // Inside a bracket the path closes the figure; on the surface a line does.
            if (!m_dc.CloseFigure())
                m_dc.LineTo(ptFigureStart.x, ptFigureStart.y);
            m_dc.MoveTo(ptFigureStart.x, ptFigureStart.y);
        }
        i = nEnd;
    }
}
