#include "model/PolylineObject.h"

#include "common/RotateVector.h"
#include "model/BoxBuilder.h"
#include "model/BulgeArc.h"
#include "model/CurveAngles.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/FieldType.h"
#include "model/GradientFill.h"
#include "model/PlotText.h"
#include "model/RecordCount.h"
#include "model/StoredFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace {

constexpr uint16_t kTagFlags = 0x416;
constexpr uint16_t kTagVertexCount = 0x40B;
constexpr uint16_t kTagVertex = 0x40C;
constexpr int32_t kTypeFields = 2;
constexpr uint64_t kStoredVertexBytes = 4 + 3 * 8;
constexpr double kBoundsStep = 1.0; // degrees between the samples of an arc in a box

bool SamePlace(const CPolyVertex& a, const CPolyVertex& b) {
    return a.x == b.x && a.y == b.y;
}

// The box of the chain's walk: the first vertex, the end of each straight segment and the samples of
// each arc, all mapped by toFrame.
template <class F> CRectD WalkBox(const std::vector<CPolyVertex>& vertices, size_t nSegments, F toFrame) {
    CBoxBuilder box;
    box.Take(toFrame(vertices[0].Point()));
    for (size_t i = 0; i < nSegments; ++i) {
        const CPolyVertex& a = vertices[i];
        const CPolyVertex& b = vertices[(i + 1) % vertices.size()];
        if (a.bulge == 0.0) {
            box.Take(toFrame(b.Point()));
            continue;
        }
        const CBulgeArc arc(toFrame(a.Point()), a.bulge, toFrame(b.Point()));
        arc.ForEachBoxSample(kBoundsStep, [&](const CPointD& pt) { box.Take(pt); });
    }
    return box.Sorted();
}

// The bulge of the arc from p to q of the circle through p, q and r that does not pass r: a
// quarter of its included angle is half the inscribed angle at r. dSign turns it clockwise.
double ArcBulgeAgainst(const CPointD& p, const CPointD& q, const CPointD& r, double dSign) {
    const CPointD u{p.x - r.x, p.y - r.y};
    const CPointD v{q.x - r.x, q.y - r.y};
    const double dCross = std::fabs(u.x * v.y - u.y * v.x);
    const double dDot = u.x * v.x + u.y * v.y;
    return dSign * dCross / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y) + dDot);
}

} // namespace

void CPolylineObject::RecalcBounds() {
    if (m_vertices.empty()) {
        m_rcBounds = {};
        return;
    }
    const size_t nSegments = m_vertices.size() - 1 + (IsClosed() ? 1 : 0);
    m_rcBounds = WalkBox(m_vertices, nSegments, [](const CPointD& pt) { return pt; });
}

void CPolylineObject::RecalcFrame() {
    if (m_vertices.empty())
        return;
    const double s = std::sin(m_dRotation * std::numbers::pi / 180.0);
    const double c = std::cos(m_dRotation * std::numbers::pi / 180.0);
    // Into the frame's axes (a clockwise turn) and back; the closing segment is not walked.
    const CRectD box = WalkBox(m_vertices, m_vertices.size() - 1, [&](CPointD pt) {
        RotateVector(pt, s, c);
        return pt;
    });
    const std::array<CPointD, 4> corners = {CPointD{box.minX, box.minY}, CPointD{box.maxX, box.minY},
                                            CPointD{box.maxX, box.maxY}, CPointD{box.minX, box.maxY}};
    for (size_t i = 0; i < corners.size(); ++i) {
        m_ptFrame[i] = corners[i];
        RotateVector(m_ptFrame[i], -s, c);
    }
}

bool CPolylineObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted || m_vertices.empty())
        return false;
    const bool bClosed = IsClosed();
    const bool bNodes = m_bShowNodes && m_bNodeEdit;
    // A chain off the clip draws nothing: an open one would have every segment cut away, a closed
    // one its path dropped for bounds that miss the clip.
    const bool bMayCull = !m_bShowNodes && !m_bSelected && !m_bNoPath &&
                          (!bClosed || dc.GetWorldTransform() == CWorldTransform{});
    const int32_t nHalfWidth = PenHalfWidth(page);
    const auto isOffClip = [&](std::span<const CDevicePoint> devicePoints) {
        if (!bMayCull)
            return false;
        if (!bClosed)
            return !page.ChainMeetsClip(devicePoints, nHalfWidth);
        return !page.RectMeetsClipWithPen(page.ToClipCoords(CGradientFill::BoundsOfPoints(devicePoints)),
                                          nHalfWidth);
    };
    const CDrawPage::CDeviceTransform toDevice(page);
    // Without arcs, and turned by quarters, the device points' box is the device box of the
    // vertices' box, whose corners the page maps alone, each axis in order.
    if (bMayCull && page.m_nRotation % 90 == 0 &&
        std::all_of(m_vertices.begin(), m_vertices.end(),
                    [](const CPolyVertex& v) { return v.bulge == 0.0; })) {
        CPointD low = m_vertices[0].Point();
        CPointD high = low;
        for (const CPolyVertex& v : m_vertices) {
            low = {std::min(low.x, v.x), std::min(low.y, v.y)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y)};
        }
        const std::array<CDevicePoint, 2> corners{toDevice.Apply(low), toDevice.Apply(high)};
        if (isOffClip(corners))
            return true;
    }
    // The device points of the whole chain, arcs as their samples; with node handles, where each
    // segment's points end and whether a handle goes before them.
    struct CSegmentEnd {
        size_t nEnd;
        bool bHandle;
    };
    std::vector<CSegmentEnd> segmentEnds;
    std::vector<CDevicePoint>& points = page.FigurePoints();
    points.clear();
    points.push_back(toDevice.Apply(m_vertices[0].Point()));
    ForEachSegment([&](size_t i, const CPolyVertex& a, const CPolyVertex& b) {
        const bool bHandle = bNodes && i + 1 < m_vertices.size() && !SamePlace(b, a);
        if (a.bulge != 0.0) {
            const CBulgeArc arc(a.Point(), a.bulge, b.Point());
            if (arc.IsDrawable()) {
                arc.ForEachSample(ScreenStepAngle(page.m_dScale, arc.GetRadius()),
                                  [&](const CPointD& pt) { points.push_back(toDevice.Apply(pt)); });
                points.push_back(toDevice.Apply(b.Point()));
            }
        } else {
            points.push_back(toDevice.Apply(b.Point()));
        }
        if (bNodes)
            segmentEnds.push_back({points.size(), bHandle});
    });
    if (isOffClip(points))
        return true;

    BeginDraw(dc, page, bClosed);
    if (m_bShowNodes && !m_bNodeEdit) {
        std::array<CDevicePoint, 4> corners;
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = page.DocToDevice(m_ptFrame[i]);
        DrawCornerHandles(dc, page, corners, m_ptFrame);
    }
    const CDevicePoint first = points[0];
    if (bNodes) {
        page.DrawSquareHandle(dc, first, 3, false, CDrawPage::hcBlack);
        m_dNodeScale = page.m_dScale * 1000.0;
    }
    // A closed chain is one figure of the path; an open one is drawn in clipped pieces.
    const auto lineTo = [&](std::span<const CDevicePoint> run) {
        if (bClosed)
            page.PolylineTo(dc, run);
        else
            page.ClippedPolylineTo(dc, run, m_nPenHalfWidth);
    };
    if (bClosed)
        page.MoveTo(dc, first);
    else
        page.SetSegmentStart(first);
    const std::span<const CDevicePoint> all(points);
    if (!bNodes) {
        lineTo(all.subspan(1));
    } else {
        // The handle of each vertex goes before the segment that ends there.
        size_t nFrom = 1;
        for (size_t i = 0; i < segmentEnds.size(); ++i) {
            if (segmentEnds[i].bHandle)
                page.DrawSquareHandle(dc, toDevice.Apply(m_vertices[i + 1].Point()), 3, false,
                                      CDrawPage::hcBlack);
            lineTo(all.subspan(nFrom, segmentEnds[i].nEnd - nFrom));
            nFrom = segmentEnds[i].nEnd;
        }
    }
    EndDraw(dc, page, bClosed);
    return true;
}

bool CPolylineObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    if (!IsPlotted() || m_vertices.empty())
        return true;
    // A draw record of two numbers for each vertex, and the move.
    CPlotText text(page, (m_vertices.size() + 1) * 24);
    // The arc record of segment a -> b, angles from where the tool stands to where it goes.
    const auto addArc = [&](const CPolyVertex& a, const CPolyVertex& b) {
        const CBulgeArc arc(a.Point(), a.bulge, b.Point());
        const double dFrom = m_bReverse ? arc.AngleOfB() : arc.AngleOfA();
        const double dTo = m_bReverse ? arc.AngleOfA() : arc.AngleOfB();
        text.Add(']').AddLength(arc.GetRadius()).Add(',').AddLength(arc.GetRadius()).Add(',');
        text.AddAngle(dFrom).Add(',').AddAngle(dTo).Add(CPlotText::kEndOfText);
    };
    const auto drawTo = [&](const CPolyVertex& v) { text.AddDrawTo(v.Point()); };

    const size_t n = m_vertices.size();
    const CPolyVertex& last = m_vertices[n - 1];
    if (!m_bReverse) {
        text.AddMoveUnlessJoined(m_vertices[0].Point());
        for (size_t i = 1; i < n; ++i) {
            if (m_vertices[i - 1].bulge != 0.0)
                addArc(m_vertices[i - 1], m_vertices[i]);
            drawTo(m_vertices[i]);
        }
        if (IsClosed()) {
            if (last.bulge != 0.0)
                addArc(last, m_vertices[0]);
            drawTo(m_vertices[0]);
        }
    } else {
        text.AddMoveUnlessJoined(last.Point());
        for (size_t i = n - 1; i > 0; --i) {
            if (m_vertices[i - 1].bulge != 0.0)
                addArc(m_vertices[i - 1], m_vertices[i]);
            drawTo(m_vertices[i - 1]);
        }
        if (IsClosed()) {
            if (last.bulge != 0.0)
                addArc(last, m_vertices[0]);
            drawTo(last);
        }
    }
    return text.WriteTo(sink);
}

void CPolylineObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    SkipFieldHeader(file);
    file.ReadDword(m_nFlags);
    SkipFieldHeader(file);
    int32_t nVertices = 0;
    file.ReadDword(nVertices);
    // Every polyline on file has a vertex.
    if (nVertices < 1)
        ThrowFormatError();
    RequireRoomFor(file, static_cast<uint64_t>(nVertices), kStoredVertexBytes);
    m_vertices.reserve(m_vertices.size() + static_cast<size_t>(nVertices));
    for (int32_t i = 0; i < nVertices; ++i) {
        SkipFieldHeader(file);
        CPolyVertex v;
        file.ReadDouble(v.x);
        file.ReadDouble(v.y);
        file.ReadDouble(v.bulge);
        m_vertices.push_back(v);
    }
}

void CPolylineObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    WriteDwordField(file, kTagFlags, m_nFlags);
    WriteDwordField(file, kTagVertexCount, static_cast<int32_t>(m_vertices.size()));
    for (const CPolyVertex& v : m_vertices) {
        file.WriteTag(kTagVertex, ftDouble, 3);
        file.WriteDouble(v.x);
        file.WriteDouble(v.y);
        file.WriteDouble(v.bulge);
    }
}

int CPolylineObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0)
        return 0;
    const CPointD pt{x, y};
    double dBest = 2147483647.0;
    size_t nBest = 0;
    ForEachSegment([&](size_t i, const CPolyVertex& a, const CPolyVertex& b) {
        double d;
        if (a.bulge == 0.0) {
            // A straight segment counts only near its own stretch of the line.
            if (x < std::min(a.x, b.x) - tolX || x > std::max(a.x, b.x) + tolX ||
                y < std::min(a.y, b.y) - tolY || y > std::max(a.y, b.y) + tolY)
                return;
            d = DistanceToLine(a.Point(), b.Point(), pt);
        } else {
            d = DistanceToBulgeCircle(a, b.Point(), pt);
        }
        if (d < dBest) {
            dBest = d;
            nBest = i;
        }
    });
    if (pDistance)
        *pDistance = dBest;
    ClearHandleMarks();

    if (m_bNodeEdit) {
        if (m_nSelCountAtHit != 1 || m_vertices.empty())
            return 0;
        SelectAllNodes(0);
        // The ends of the nearest segment, start first; a lone vertex is its own segment.
        const size_t nStart = nBest;
        const size_t nEnd = m_vertices.size() > 1 ? (nBest + 1) % m_vertices.size() : nBest;
        for (const size_t k : {nStart, nEnd}) {
            if (IsNear(pt, m_vertices[k].Point(), tolX, tolY)) {
                for (CPolyVertex& v : m_vertices)
                    v.nNodeMark = 1;
                m_vertices[k].nNodeMark = 0;
                return 2;
            }
        }
        // Within two device units of the segment.
        if (dBest * m_dNodeScale < 2.0) {
            m_vertices[nStart].nSegmentMark = 1;
            return 2;
        }
        return 0;
    }

    if (HitFrameHandle(x, y, tolX, tolY) == 2)
        return 2;
    // Hit anywhere inside the grown frame; the distance orders the candidates.
    for (CPolyVertex& v : m_vertices)
        v.nNodeMark = 0;
    return 1;
}

void CPolylineObject::SelectAllNodes(int32_t nMark) {
    for (CPolyVertex& v : m_vertices) {
        v.nNodeMark = nMark;
        v.nSegmentMark = nMark;
    }
}

size_t CPolylineObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    const size_t nBefore = points.size();
    for (const CPolyVertex& v : m_vertices)
        points.push_back(v.Point());
    if (IsClosed() && !m_vertices.empty())
        points.push_back(m_vertices[0].Point());
    return points.size() - nBefore;
}

void CPolylineObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    const auto& polyline = dynamic_cast<const CPolylineObject&>(source);
    CopyFrom(polyline, offset);
    m_nFlags = polyline.m_nFlags;
    m_vertices.clear();
    m_vertices.reserve(polyline.m_vertices.size());
    for (const CPolyVertex& v : polyline.m_vertices) {
        const CPointD pt = Moved(v.Point(), offset);
        m_vertices.push_back({pt.x, pt.y, v.bulge, 0, 0});
    }
}

bool CPolylineObject::SplitSegment(size_t i, const CPointD& pt) {
    const size_t n = m_vertices.size();
    const size_t nSegments = n == 0 ? 0 : n - 1 + (IsClosed() ? 1 : 0);
    if (i >= nSegments)
        return false;
    const CPolyVertex& a = m_vertices[i];
    const CPolyVertex& b = m_vertices[(i + 1) % n];
    if ((pt.x == a.x && pt.y == a.y) || (pt.x == b.x && pt.y == b.y))
        return false;
    double dFirst = 0.0;
    double dSecond = 0.0;
    // A point in line with the ends leaves no circle through the three: the halves are straight.
    const double dTurn = (pt.x - a.x) * (b.y - a.y) - (pt.y - a.y) * (b.x - a.x);
    if (a.bulge != 0.0 && dTurn != 0.0) {
        // The arc runs counter-clockwise from A through P to B when P lies right of AB.
        const double dSign = dTurn > 0.0 ? 1.0 : -1.0;
        dFirst = ArcBulgeAgainst(a.Point(), pt, b.Point(), dSign);
        dSecond = ArcBulgeAgainst(pt, b.Point(), a.Point(), dSign);
    }
    m_vertices[i].bulge = dFirst;
    m_vertices.insert(m_vertices.begin() + static_cast<std::ptrdiff_t>(i + 1),
                      CPolyVertex{pt.x, pt.y, dSecond});
    return true;
}
