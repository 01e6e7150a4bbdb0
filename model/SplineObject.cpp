/*
 * Holds a curve as control points, knots and a degree, plus the anchors it is fitted through. One
 * walk over the non-empty knot spans samples the curve and hands each point to a callback; bounds,
 * frame, drawing, plotting, hit testing and outline points are built on it and add the curve's end
 * themselves. Inserting or deleting an anchor must be followed by Interpolate, which derives
 * parameters from chord lengths, builds the knots and solves for the control points. The walk
 * indexes the lists by their counts, so their sizes must satisfy HasSpans.
 */
#include "model/SplineObject.h"

#include "model/BSplineBasis.h"
#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/LuSolver.h"
#include "model/PlotText.h"
#include "model/PointField.h"
#include "model/RecordCount.h"
#include "model/StoredFields.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace {

constexpr uint16_t kTagFlags = 0x416;
constexpr uint16_t kTagDegree = 0x417;
constexpr uint16_t kTagTolerance = 0x418;
constexpr uint16_t kTagControlCount = 0x40D;
constexpr uint16_t kTagControlPoint = 0x40E;
constexpr uint16_t kTagFitCount = 0x40F;
constexpr uint16_t kTagFitPoint = 0x410;
constexpr uint16_t kTagKnotCount = 0x411;
constexpr uint16_t kTagKnot = 0x412;
constexpr uint16_t kTagFitParam = 0x419;
// Flags, degree, three tolerances and the three counts; the items of the lists are not counted.
constexpr int32_t kTypeFields = 8;

constexpr uint64_t kHeaderBytes = 4;
constexpr double kNoDistance = 2147483647.0;

// The step of a span walk from 0 to the span's end value N.
double SampleStep(double N, bool bFine) {
    // Below 10 this gives 100 steps, from 10 on one step per unit: N = 5 steps by 0.05, N = 40
    // takes 40 steps.
    if (!bFine)
        return N >= 10.0 ? 1.0 : N * 0.01;
    if (N <= 0.1)
        return 0.001;
    if (N <= 1.0)
        return 0.01;
    return N < 10.0 ? 0.1 : 1.0;
}

void WriteNodes(CDocFile& file, uint16_t nCountTag, uint16_t nTag, const std::vector<CSplineNode>& nodes) {
    WriteDwordField(file, nCountTag, static_cast<int32_t>(nodes.size()));
    for (const CSplineNode& node : nodes)
        WritePointField(file, nTag, node.Point());
}

void CopyMoved(std::vector<CSplineNode>& to, const std::vector<CSplineNode>& from, const CPointD& offset) {
    to.clear();
    for (const CSplineNode& node : from)
        to.push_back({node.x + offset.x, node.y + offset.y, 0, 0});
}

} // namespace

int32_t CSplineObject::ReadCount(CDocFile& file, uint64_t nItemBytes) {
    SkipFieldHeader(file);
    int32_t n = 0;
    file.ReadDword(n);
    // Rejected before the cast, which would turn a negative count into a huge one. The room check
    // then bounds what the caller allocates.
    if (n < 0)
        ThrowFormatError();
    RequireRoomFor(file, static_cast<uint64_t>(n), nItemBytes);
    return n;
}

void CSplineObject::ReadNodes(CDocFile& file, std::vector<CSplineNode>& nodes) {
    const int32_t n = ReadCount(file, kHeaderBytes + 16);
    nodes.assign(static_cast<size_t>(n), CSplineNode{});
    for (CSplineNode& node : nodes) {
        SkipFieldHeader(file);
        file.ReadDouble(node.x);
        file.ReadDouble(node.y);
    }
}

void CSplineObject::ReadValues(CDocFile& file, size_t n, std::vector<double>& values) {
    values.assign(n, 0.0);
    for (double& v : values) {
        SkipFieldHeader(file);
        file.ReadDouble(v);
    }
}

bool PointsNearlyEqual(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) < 0.5 && std::fabs(y1 - y2) < 0.5;
}

bool CSplineObject::HasSpans() const {
    const auto n = static_cast<int64_t>(m_controlPoints.size());
    // Span i uses control points i - p + 1 to i + 1 and knots up to i + 1 + p, so these sizes keep
    // EvaluateSpan in range. A cubic with 4 control points needs 8 knots and has one span, i = 2.
    return m_nDegree >= 1 && n >= m_nDegree && static_cast<int64_t>(m_knots.size()) == n + m_nDegree + 1;
}

CPointD CSplineObject::EvaluateSpan(double u, int i) const {
    const int p = m_nDegree;
    // De Boor's scheme: the p + 1 control points that shape span i are blended in p rounds until
    // d[p] is the curve point at u.
    const int nFirst = i - p + 1;
    // The walks evaluate thousands of points: the usual degrees need no allocation.
    std::array<CPointD, 8> small;
    std::vector<CPointD> large;
    if (static_cast<size_t>(p) >= small.size())
        large.resize(static_cast<size_t>(p) + 1);
    CPointD* d = large.empty() ? small.data() : large.data();
    for (int k = 0; k <= p; ++k)
        d[k] = m_controlPoints[nFirst + k].Point();
    for (int r = 1; r <= p; ++r) {
        // Downwards, because d[j - nFirst - 1] must still hold the value of the round before.
        for (int j = i + 1; j >= nFirst + r; --j) {
            const double dHigh = m_knots[j + p - r + 1];
            // With ascending knots this interval covers knots i + 1 to i + 2, so the divisor is
            // above zero once the walk has skipped empty spans.
            const double alpha = (dHigh - u) / (dHigh - m_knots[j]);
            CPointD& pt = d[j - nFirst];
            const CPointD& prev = d[j - nFirst - 1];
            pt = {alpha * prev.x + (1.0 - alpha) * pt.x, alpha * prev.y + (1.0 - alpha) * pt.y};
        }
    }
    return d[p];
}

template <class F> void CSplineObject::WalkSamples(bool bReverse, bool bFine, F f) const {
    if (!HasSpans())
        return;
    const int nFirst = m_nDegree - 1;
    const int nLast = static_cast<int>(m_controlPoints.size()) - 2;
    auto walkSpan = [&](int i) {
        const double a = m_knots[i + 1];
        const double b = m_knots[i + 2];
        // Repeated knots make an empty span: there is nothing to sample, and evaluating it would
        // divide by zero. True lets the walk go on to the next span.
        if (!(b > a))
            return true;
        // The end knot's value, not the span's length, sets the number of samples.
        double N = b;
        // N is also a divisor below, so an end knot at or below zero is replaced by 1. The cap at
        // 100 keeps a long span to about 100 samples.
        if (N <= 0.0)
            N = 1.0;
        if (N > 100.0)
            N = 100.0;
        const double s = SampleStep(N, bFine);
        if (bReverse) {
            for (double t = N; t >= 0.0; t -= s)
                if (!f(EvaluateSpan(a + (b - a) * t / N, i), i))
                    return false;
        } else {
            // Both ends of the span are aimed at, but the step adds up in floating point and can
            // land just past N, losing the last sample. Callers therefore add EndPoint themselves.
            for (double t = 0.0; t <= N; t += s)
                if (!f(EvaluateSpan(a + (b - a) * t / N, i), i))
                    return false;
        }
        return true;
    };
    if (bReverse) {
        for (int i = nLast; i >= nFirst; --i)
            if (!walkSpan(i))
                return;
    } else {
        for (int i = nFirst; i <= nLast; ++i)
            if (!walkSpan(i))
                return;
    }
}

CPointD CSplineObject::EndPoint(bool bReverse) const {
    // An open curve ends at its last control point, or at its first when reversed. A closed one
    // returns to where it began: the first, or the last when reversed.
    const bool bLast = IsClosed() == bReverse;
    return (bLast ? m_controlPoints.back() : m_controlPoints.front()).Point();
}

void CSplineObject::RecalcBounds() {
    if (m_controlPoints.empty())
        return;
    CBoxBuilder box;
    box.Take(m_controlPoints.front().Point());
    WalkSamples(false, false, [&](const CPointD& pt, int) {
        box.Take(pt);
        return true;
    });
    box.Take(EndPoint(false));
    m_rcBounds = box.Sorted();
}

void CSplineObject::RecalcFrame() {
    if (m_controlPoints.empty())
        return;
    CBoxBuilder box;
    box.Take((m_fitPoints.empty() ? m_controlPoints.front() : m_fitPoints.front()).Point());
    WalkSamples(false, true, [&](const CPointD& pt, int) {
        box.Take(pt);
        return true;
    });
    box.Take(EndPoint(false));
    const CRectD r = box.Sorted();
    // The frame is rebuilt parallel to the axes, whatever turn it had before.
    m_ptFrame = {{{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}}};
}

bool CSplineObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    if (m_bDeleted || m_controlPoints.empty())
        return false;
    // A closed spline is one path that the base fills and strokes; an open one is clipped lines.
    const bool bClosed = IsClosed();
    BeginDraw(dc, page, bClosed);
    if (m_bShowNodes && !m_bNodeEdit) {
        std::array<CDevicePoint, 4> device;
        for (size_t i = 0; i < device.size(); ++i)
            device[i] = page.DocToDevice(m_ptFrame[i]);
        DrawCornerHandles(dc, page, device, m_ptFrame);
    }
    auto lineTo = [&](const CPointD& pt) {
        if (bClosed)
            page.LineTo(dc, page.DocToDevice(pt));
        else
            page.ClippedLineTo(dc, page.DocToDevice(pt), m_nPenHalfWidth);
    };
    CPointD ptLast = m_controlPoints.front().Point();
    if (bClosed)
        page.MoveTo(dc, page.DocToDevice(ptLast));
    else
        page.SetSegmentStart(page.DocToDevice(ptLast));
    if (m_bShowNodes && m_bNodeEdit) {
        // A closed spline's last anchor repeats its first.
        const size_t nAnchors = bClosed && !m_fitPoints.empty() ? m_fitPoints.size() - 1 : m_fitPoints.size();
        for (size_t k = 0; k < nAnchors; ++k)
            page.DrawSquareHandle(dc, page.DocToDevice(m_fitPoints[k].Point()), 3, false, CDrawPage::hcBlack);
        // HitTest scales its distance by this value, so segment hits in node editing follow the
        // zoom of the last drawing.
        m_dNodeHitScale = page.m_dScale * 1000.0;
    }
    WalkSamples(false, false, [&](const CPointD& pt, int) {
        lineTo(pt);
        ptLast = pt;
        return true;
    });
    const CPointD ptEnd = EndPoint(false);
    if (!SamePoint(ptEnd, ptLast))
        lineTo(ptEnd);
    EndDraw(dc, page, bClosed);
    return true;
}

bool CSplineObject::Plot(CByteSink& sink, CDrawPage& page, int) {
    if (!IsPlotted())
        return true;
    if (m_controlPoints.empty())
        return false;
    CPlotText text(page);
    CPointD ptPrev = (m_bReverse ? m_controlPoints.back() : m_controlPoints.front()).Point();
    text.AddMoveUnlessJoined(ptPrev);
    // Neighbouring spans both sample their shared knot; the repeated point is dropped here.
    auto drawTo = [&](const CPointD& pt) {
        if (SamePoint(pt, ptPrev))
            return;
        text.Add('D').AddPoint(pt).Add(CPlotText::kEndOfText);
        ptPrev = pt;
    };
    WalkSamples(m_bReverse, false, [&](const CPointD& pt, int) {
        drawTo(pt);
        return true;
    });
    drawTo(EndPoint(m_bReverse));
    return text.WriteTo(sink);
}

void CSplineObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    ReadTypeFieldCount(file, kTypeFields);
    SkipFieldHeader(file);
    file.ReadDword(m_nFlags);
    SkipFieldHeader(file);
    file.ReadDword(m_nDegree);
    for (size_t i : {1, 2, 0}) {
        SkipFieldHeader(file);
        file.ReadDouble(m_dTolerance[i]);
    }
    ReadNodes(file, m_controlPoints);
    ReadNodes(file, m_fitPoints);
    ReadValues(file, static_cast<size_t>(ReadCount(file, kHeaderBytes + 8)), m_knots);
    // The parameters carry no count of their own: there is one per anchor, so the room for them is
    // checked against the anchor count.
    RequireRoomFor(file, m_fitPoints.size(), kHeaderBytes + 8);
    ReadValues(file, m_fitPoints.size(), m_fitParams);
    // The span walk indexes the lists by these counts.
    if (!HasSpans())
        ThrowFormatError();
}

void CSplineObject::Write(CDocFile& file) const {
    CDrawObject::Write(file);
    WriteTypeFieldCount(file, kTypeFields);
    WriteDwordField(file, kTagFlags, m_nFlags);
    WriteDwordField(file, kTagDegree, m_nDegree);
    for (size_t i : {1, 2, 0})
        WriteDoubleField(file, kTagTolerance, m_dTolerance[i]);
    WriteNodes(file, kTagControlCount, kTagControlPoint, m_controlPoints);
    WriteNodes(file, kTagFitCount, kTagFitPoint, m_fitPoints);
    WriteDwordField(file, kTagKnotCount, static_cast<int32_t>(m_knots.size()));
    for (double v : m_knots)
        WriteDoubleField(file, kTagKnot, v);
    // The reader takes one parameter per anchor, whatever the list holds.
    for (size_t i = 0; i < m_fitPoints.size(); ++i)
        WriteDoubleField(file, kTagFitParam, i < m_fitParams.size() ? m_fitParams[i] : 0.0);
}

int CSplineObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0 || m_controlPoints.empty())
        return 0;
    const CPointD pt{x, y};
    double dBest = kNoDistance;
    int nBestSpan = -1;
    int nLastSpan = -1;
    CPointD ptPrev = m_controlPoints.front().Point();
    auto testChord = [&](const CPointD& q, int nSpan) {
        // A chord counts only if the point lies in its box widened by the tolerances. From (0,0)
        // to (10,0) with tolerances of 1, (10.5,0.5) is accepted and (12,0) is not.
        const bool bInBox = x >= std::min(ptPrev.x, q.x) - tolX && x <= std::max(ptPrev.x, q.x) + tolX &&
                            y >= std::min(ptPrev.y, q.y) - tolY && y <= std::max(ptPrev.y, q.y) + tolY;
        if (bInBox) {
            const double d = DistanceToLine(ptPrev, q, pt);
            if (d < dBest) {
                dBest = d;
                nBestSpan = nSpan;
            }
        }
        ptPrev = q;
        return dBest != 0.0;
    };
    WalkSamples(false, false, [&](const CPointD& q, int nSpan) {
        nLastSpan = nSpan;
        return testChord(q, nSpan);
    });
    const CPointD ptEnd = EndPoint(false);
    if (dBest != 0.0 && !SamePoint(ptEnd, ptPrev))
        testChord(ptEnd, nLastSpan);
    if (pDistance)
        *pDistance = dBest;

    if (!m_bNodeEdit) {
        ClearHandleMarks();
        if (HitFrameHandle(x, y, tolX, tolY) != 2)
            return 1;
        for (size_t c = 0; c < 4; ++c) {
            if (m_nCornerMark[c] == 0 && m_nEdgeMark[c] == 0)
                continue;
            const double d = DistanceToLine(m_ptFrame[c], m_ptFrame[(c + 1) % 4], pt);
            if (pDistance && d < kNoDistance)
                *pDistance = d;
        }
        return 2;
    }
    if (m_nSelCountAtHit != 1)
        return 1;
    SelectAllNodes(0);
    const bool bClosed = IsClosed();
    const size_t nFits = m_fitPoints.size();
    const size_t nAnchors = bClosed && nFits > 0 ? nFits - 1 : nFits;
    for (size_t k = 0; k < nAnchors; ++k) {
        if (!IsNear(pt, m_fitPoints[k].Point(), tolX, tolY))
            continue;
        // The marks are inverted: the anchor that was hit is left at 0 and the others get 1. On a
        // closed spline the last anchor repeats the first and follows it.
        for (CSplineNode& node : m_fitPoints)
            node.nFirstMark = 1;
        m_fitPoints[k].nFirstMark = 0;
        if (bClosed && k == 0)
            m_fitPoints.back().nFirstMark = 0;
        return 2;
    }
    // With a scale of 4, a distance of 0.4 gives 1.6 and counts, while 0.5 gives 2 and does not.
    if (dBest * m_dNodeHitScale >= 2.0)
        return 0;
    // Span i of a cubic is the curve segment after anchor i - 2; other curves may have none.
    const int nSegment = nBestSpan - 2;
    if (nSegment < 0 || static_cast<size_t>(nSegment) >= nFits)
        return 1;
    m_fitPoints[nSegment].nSecondMark = 1;
    return 2;
}

void CSplineObject::SelectAllNodes(int32_t nMark) {
    for (CSplineNode& node : m_fitPoints) {
        node.nFirstMark = nMark;
        node.nSecondMark = nMark;
    }
}

size_t CSplineObject::AppendOutlinePoints(std::vector<CPointD>& points) const {
    if (m_controlPoints.empty())
        return 0;
    const size_t nFirst = points.size();
    points.push_back(m_controlPoints.front().Point());
    auto append = [&](const CPointD& pt) {
        if (!SamePoint(pt, points.back()))
            points.push_back(pt);
    };
    WalkSamples(false, false, [&](const CPointD& pt, int) {
        append(pt);
        return true;
    });
    append(EndPoint(false));
    return points.size() - nFirst;
}

void CSplineObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    const auto& spline = dynamic_cast<const CSplineObject&>(source);
    CopyFrom(spline, offset);
    m_nFlags = spline.m_nFlags;
    m_nDegree = spline.m_nDegree;
    m_dTolerance = spline.m_dTolerance;
    m_knots = spline.m_knots;
    m_fitParams = spline.m_fitParams;
    CopyMoved(m_controlPoints, spline.m_controlPoints, offset);
    CopyMoved(m_fitPoints, spline.m_fitPoints, offset);
}

bool CSplineObject::InsertAnchor(const CPointD& point, int k) {
    // k = -1 inserts before the first anchor. Anchor k is paired with control point k + 1, so the
    // new anchor k + 1 brings control point k + 2; for a cubic and k = 0 the knot goes in at index
    // 4.
    const int nKnot = (m_nDegree + 1) / 2 + k + 2;
    if (k < -1 || static_cast<size_t>(k + 1) > m_fitPoints.size() ||
        static_cast<size_t>(k + 2) > m_controlPoints.size() || nKnot < 0 ||
        static_cast<size_t>(nKnot) > m_knots.size() || m_fitParams.size() != m_fitPoints.size())
        return false;
    CSplineNode node;
    node = point;
    // One entry goes into each of the four lists, which keeps the sizes HasSpans asks for. The
    // parameter and the knot are placeholders of 0 until Interpolate computes them anew.
    m_fitPoints.insert(m_fitPoints.begin() + (k + 1), node);
    m_fitParams.insert(m_fitParams.begin() + (k + 1), 0.0);
    m_controlPoints.insert(m_controlPoints.begin() + (k + 2), node);
    m_knots.insert(m_knots.begin() + nKnot, 0.0);
    return true;
}

bool CSplineObject::DeleteAnchor(int k) {
    // DeleteAnchor(k + 1) takes out the places InsertAnchor(k) filled: for a cubic, deleting
    // anchor 1 removes control point 2 and knot 4.
    const int nKnot = (m_nDegree + 1) / 2 + k + 1;
    if (k < 0 || static_cast<size_t>(k) >= m_fitPoints.size() ||
        static_cast<size_t>(k + 1) >= m_controlPoints.size() || nKnot < 0 ||
        static_cast<size_t>(nKnot) >= m_knots.size() || m_fitParams.size() != m_fitPoints.size())
        return false;
    m_fitPoints.erase(m_fitPoints.begin() + k);
    m_fitParams.erase(m_fitParams.begin() + k);
    m_controlPoints.erase(m_controlPoints.begin() + (k + 1));
    m_knots.erase(m_knots.begin() + nKnot);
    return true;
}

bool CSplineObject::ComputeParameters(std::vector<double>& params) const {
    const size_t m = m_fitPoints.size();
    double L = 0.0;
    for (size_t k = 1; k < m; ++k)
        L += std::hypot(m_fitPoints[k].x - m_fitPoints[k - 1].x, m_fitPoints[k].y - m_fitPoints[k - 1].y);
    // Fails when the anchors all coincide, when there is only one, or when the length is not
    // finite; the chords are divided by L below.
    if (!(L > 0.0) || !std::isfinite(L))
        return false;
    params.assign(m, 0.0);
    for (size_t k = 1; k + 1 < m; ++k) {
        const double d =
            std::hypot(m_fitPoints[k].x - m_fitPoints[k - 1].x, m_fitPoints[k].y - m_fitPoints[k - 1].y);
        // Anchors (0,0), (3,0), (3,1) have L = 4 and get 0, 0.75 and 1. The cap absorbs rounding
        // in the sum.
        params[k] = std::min(1.0, params[k - 1] + d / L);
    }
    params[m - 1] = 1.0;
    if (m < 3)
        return true;
    // Repeated anchors would repeat a parameter; they are pulled a little apart.
    if (params[m - 2] == params[m - 1])
        params[m - 2] = params[m - 1] - (params[m - 1] - params[m - 3]) * 0.001;
    for (size_t k = 1; k + 1 < m; ++k) {
        if (params[k] == params[k - 1]) {
            // Parameters 0, 0.5, 0.5, 1 become 0, 0.4995, 0.5005, 1: the shift is a thousandth of
            // the gap to the next parameter.
            const double d = (params[k + 1] - params[k - 1]) * 0.001;
            params[k] = params[k - 1] + d;
            params[k - 1] -= d;
        }
    }
    return true;
}

void CSplineObject::MakeKnots(const std::vector<double>& params, int n) {
    const int p = m_nDegree;
    // For a cubic through 4 anchors n is 6 and there are 10 knots: four zeros, params[1],
    // params[2] and four times the last parameter. Repeating the end values p + 1 times makes the
    // curve start and end on its outer control points.
    m_knots.assign(static_cast<size_t>(n + p + 1), params.back());
    for (int j = 0; j < n; ++j)
        m_knots[j] = j <= p ? 0.0 : params[j - p];
}

void CSplineObject::Interpolate(bool bClosed) {
    const int p = m_nDegree;
    // The knots take anchor parameters up to index n - 1 - p, which needs a degree of 2 or more.
    if (m_fitPoints.empty() || p < 2)
        return;
    std::vector<double> params;
    if (!ComputeParameters(params))
        return;
    const int m = static_cast<int>(m_fitPoints.size());
    // The m anchors give m equations and two end conditions complete the square system, hence two
    // more control points than anchors.
    const int n = m + 2;
    MakeKnots(params, n);
    // Set before the solve, so knots, parameters and list sizes match each other even when a later
    // step gives up.
    m_fitParams = std::move(params);
    m_controlPoints.resize(static_cast<size_t>(n));
    if (n < 4 || n < p + 1)
        return;

    std::vector<double> matrix(static_cast<size_t>(n) * n, 0.0);
    std::vector<double> bx(n, 0.0);
    std::vector<double> by(n, 0.0);
    // Adds the basis values or derivatives of order nDeriv at t, times dSign, to a row.
    auto addRow = [&](int nRow, double t, int nDeriv, double dSign) {
        const int j = FindBasisSpan(m_knots, n, p, t);
        const auto ders = BSplineBasis(m_knots, p, j, t);
        // At t only p + 1 basis functions can be nonzero, from j - p on. Values are added, not
        // stored, because the last two rows of a closed curve take both ends.
        for (int r = 0; r <= p; ++r)
            matrix[static_cast<size_t>(nRow) * n + (j - p + r)] += dSign * ders[nDeriv][r];
    };
    auto setPoint = [&](int nRow, const CSplineNode& node) {
        bx[nRow] = node.x;
        by[nRow] = node.y;
    };
    const double t0 = m_fitParams.front();
    const double t1 = m_fitParams.back();
    if (bClosed) {
        for (int r = 0; r < m; ++r) {
            addRow(r, m_fitParams[r], 0, 1.0);
            setPoint(r, m_fitPoints[r]);
        }
        // The right side stays 0, so the first and second derivatives at the start equal those at
        // the end and the closed curve joins smoothly.
        addRow(n - 2, t0, 1, 1.0);
        addRow(n - 2, t1, 1, -1.0);
        addRow(n - 1, t0, 2, 1.0);
        addRow(n - 1, t1, 2, -1.0);
    } else {
        // The second derivative is 0 at both ends, the natural spline condition. These rows lie
        // around the anchor rows, which are shifted down by one.
        addRow(0, t0, 2, 1.0);
        for (int r = 1; r <= m; ++r) {
            addRow(r, m_fitParams[r - 1], 0, 1.0);
            setPoint(r, m_fitPoints[r - 1]);
        }
        addRow(n - 1, t1, 2, 1.0);
    }
    CLuSolver lu;
    // The matrix does not depend on the anchors' x or y directly, only on the parameters, so one
    // decomposition serves both coordinates. LuSolve leaves its result in the vector passed to it.
    if (!lu.LuDecompose(std::move(matrix), n))
        return;
    lu.LuSolve(bx);
    lu.LuSolve(by);
    for (int r = 0; r < n; ++r)
        m_controlPoints[r] = CPointD{bx[r], by[r]};
}
