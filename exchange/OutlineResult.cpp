/*
 * Turns the text of a tracing result into polylines in three steps. ParseOutlineResult reads the
 * header and the loops, still in pixels; TransformOverImage or TransformAtPoint derives the
 * placement from that header; BuildTracedOutlines then flattens each loop into vertices through
 * the transform and collects the polylines in one trace object. The later steps divide by the
 * resolution and image size and index into the loops, so they rely on the checks made while
 * parsing. One vertex budget is shared by all loops of a file.
 */
#include "exchange/OutlineResult.h"

#include "model/ImageObject.h"
#include "model/PolylineObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Neighbouring segments share a point, so a loop of n segments has 3n + 1 points: 4 for one, 7 for
// two.
constexpr int kPointsPerSegment = 3;
// Mark writes whole pixels of images far smaller than this.
constexpr double kLargestCoordinate = 2147483648.0;
// Well beyond the vertices of any traced image: a file that asks for more is refused rather than
// taking all memory.
constexpr size_t kMostVertices = size_t{1} << 24;

// The file's lines, LF or CR LF ended.
class CLineReader {
public:
    // Only pointers are kept, and the lines handed out point into the same text, so it must
    // outlive both the reader and its lines.
    explicit CLineReader(std::string_view text) : m_pNext(text.data()), m_pEnd(text.data() + text.size()) {}

    // An empty line still counts as a line. A last line without a break is returned too, and a
    // break at the very end adds no further line.
    bool Next(std::string_view& line) {
        if (m_pNext == m_pEnd)
            return false;
        const char* pBreak = static_cast<const char*>(std::memchr(m_pNext, '\n', size_t(m_pEnd - m_pNext)));
        const char* pLineEnd = pBreak ? pBreak : m_pEnd;
        line = std::string_view(m_pNext, size_t(pLineEnd - m_pNext));
        m_pNext = pBreak ? pBreak + 1 : m_pEnd;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

private:
    const char* m_pNext;
    const char* m_pEnd;
};

// A number as scanf reads one: leading blanks, an optional sign; the text moves past it.
template <typename T> bool ScanNumber(std::string_view& text, T& value) {
    const char* p = text.data();
    const char* const pEnd = p + text.size();
    while (p != pEnd && (*p == ' ' || *p == '\t'))
        ++p;
    // from_chars takes a minus but no plus, so the plus is stepped over here. In "+-5" it is left
    // in place, which makes the number fail instead of reading as -5.
    if (p != pEnd && *p == '+' && (p + 1 == pEnd || p[1] != '-'))
        ++p;
    const auto [pNumberEnd, error] = std::from_chars(p, pEnd, value);
    if (error != std::errc())
        return false;
    text = std::string_view(pNumberEnd, size_t(pEnd - pNumberEnd));
    return true;
}

// The integer after the key; 0 when none follows.
int32_t ValueAfter(std::string_view line, std::string_view key) {
    line.remove_prefix(key.size());
    // A number too large for 32 bits fails the scan as well and so also yields 0.
    int32_t nValue = 0;
    return ScanNumber(line, nValue) ? nValue : 0;
}

bool ScanPoint(std::string_view line, CPointD& pt) {
    if (!ScanNumber(line, pt.x) || !line.starts_with(','))
        return false;
    line.remove_prefix(1);
    // Blanks may follow the comma but not precede it, and text after the second number is ignored.
    // from_chars also accepts "inf" and "nan"; both fail these comparisons, so neither gets into a
    // loop.
    return ScanNumber(line, pt.y) && std::fabs(pt.x) <= kLargestCoordinate &&
           std::fabs(pt.y) <= kLargestCoordinate;
}

// A segment is a line when each control point lies on the end next to it.
bool IsStraight(const CPointD* p) {
    return SamePoint(p[1], p[0]) && SamePoint(p[2], p[3]);
}

// Points of a curve after its start: one per pixel of the larger span of its ends, or of its
// control points when its ends lie within a pixel (a loop of one curve).
size_t CurveSteps(const CPointD* p) {
    // Ends at (0, 0) and (10.6, 4) give spans of 10 and 4, so 10 steps. The result can still be 0
    // for a curve whose control points lie within a pixel as well.
    double dSpan = std::max(std::fabs(std::trunc(p[3].x - p[0].x)), std::fabs(std::trunc(p[3].y - p[0].y)));
    if (dSpan == 0.0) {
        const auto [minX, maxX] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
        const auto [minY, maxY] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
        dSpan = std::trunc(std::max(maxX - minX, maxY - minY));
    }
    // One more than the whole budget is enough to make AppendLoop refuse the loop, and the cast
    // stays in range.
    return dSpan > static_cast<double>(kMostVertices) ? kMostVertices + 1 : static_cast<size_t>(dSpan);
}

CPointD Bezier(const CPointD* p, double t) {
    const double s = 1.0 - t;
    const double a = s * s * s, b = 3.0 * s * s * t, c = 3.0 * s * t * t, d = t * t * t;
    return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
            a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

// The loop's vertices and their box; false when they would pass the budget, which shrinks by them.
bool AppendLoop(CPolylineObject& polyline, const std::vector<CPointD>& loop,
                const COutlineTransform& transform, size_t& nBudget) {
    // Points left over after the last whole segment are dropped: 9 points give 8 / 3 = 2 segments,
    // which use 7. The loop must not be empty, or the subtraction wraps round.
    const size_t nSegments = (loop.size() - 1) / kPointsPerSegment;
    size_t nVertices = 0;
    for (size_t k = 0; k < nSegments; ++k) {
        const CPointD* p = &loop[k * kPointsPerSegment];
        // This count has to match what the second pass appends: a straight segment costs 2
        // vertices, a curve of 10 steps 11. Counting first means that a refused loop leaves both
        // the polyline and the budget untouched.
        nVertices += 1 + (IsStraight(p) ? 1 : CurveSteps(p));
        if (nVertices > nBudget)
            return false;
    }
    nBudget -= nVertices;
    std::vector<CPolyVertex>& vertices = polyline.m_vertices;
    vertices.reserve(nVertices);
    // Straight segments only: the box is the vertices'.
    const CPointD ptFirst = transform.Apply(loop[0]);
    CRectD box{ptFirst.x, ptFirst.y, ptFirst.x, ptFirst.y};
    const auto append = [&vertices, &box](const CPointD& pt) {
        CPolyVertex& vertex = vertices.emplace_back();
        vertex.x = pt.x;
        vertex.y = pt.y;
        box = {std::min(box.minX, pt.x), std::min(box.minY, pt.y), std::max(box.maxX, pt.x),
               std::max(box.maxY, pt.y)};
    };
    for (size_t k = 0; k < nSegments; ++k) {
        const CPointD* p = &loop[k * kPointsPerSegment];
        // Each segment appends its own start, so a joint between two segments appears twice, as
        // the end of one and the start of the next.
        append(transform.Apply(p[0]));
        if (IsStraight(p)) {
            append(transform.Apply(p[3]));
            continue;
        }
        // With 0 steps the loop below does not run, so nothing is divided by 0 and the curve adds
        // only its start. Otherwise the last step has t = 1, which gives the end point exactly.
        const size_t nSteps = CurveSteps(p);
        for (size_t i = 1; i <= nSteps; ++i)
            append(transform.Apply(Bezier(p, static_cast<double>(i) / static_cast<double>(nSteps))));
    }
    polyline.m_rcBounds = box;
    return true;
}

} // namespace

std::optional<COutlineResultFile> ParseOutlineResult(std::string_view text) {
    CLineReader reader(text);
    COutlineResultFile file;
    std::string_view line;
    int32_t nLoops = 0;
    for (;;) {
        if (!reader.Next(line))
            return std::nullopt;
        // A line starting with a semicolon is skipped, but only in the header; among the points it
        // would fail as a number.
        if (line.starts_with(';'))
            continue;
        if (line.starts_with("DPI=")) {
            file.m_nDpi = ValueAfter(line, "DPI=");
        } else if (line.starts_with("ImageSize=")) {
            line.remove_prefix(std::string_view("ImageSize=").size());
            file.m_nWidth = file.m_nHeight = 0;
            if (ScanNumber(line, file.m_nWidth) && line.starts_with(',')) {
                line.remove_prefix(1);
                ScanNumber(line, file.m_nHeight);
            }
        } else if (line.starts_with("LoopCount=")) {
            nLoops = ValueAfter(line, "LoopCount=");
            // The loops follow directly, so a resolution or size given after this line is not read
            // as header.
            break;
        }
    }
    // Later code divides by the resolution and both sizes, so none of them may be 0.
    if (nLoops <= 0 || file.m_nDpi <= 0 || file.m_nWidth <= 0 || file.m_nHeight <= 0)
        return std::nullopt;
    for (int32_t k = 0; k < nLoops; ++k) {
        // "Start Loop=", whose number is not needed.
        if (!reader.Next(line) || !reader.Next(line))
            return std::nullopt;
        // Without "Point=" or with a negative count the loop has no points; its end line is still
        // consumed, which keeps the next loop in step.
        const int32_t nPoints = line.starts_with("Point=") ? std::max(ValueAfter(line, "Point="), 0) : 0;
        std::vector<CPointD> loop;
        // A count beyond what the text can hold reserves no more than it can.
        loop.reserve(std::min(static_cast<size_t>(nPoints), text.size() / 4));
        for (int32_t i = 0; i < nPoints; ++i) {
            if (!reader.Next(line))
                return std::nullopt;
            if (!ScanPoint(line, loop.emplace_back()))
                return std::nullopt;
        }
        // "End Loop", whose text is not checked.
        if (!reader.Next(line))
            return std::nullopt;
        // Keeps loops of at least 4 points, a start and one segment, which AppendLoop relies on.
        if (loop.size() > kPointsPerSegment)
            file.m_loops.push_back(std::move(loop));
    }
    return file;
}

// At 300 dpi and scale 1, x = 300 pixels is 25.4 mm; from an origin at 10 it lands at 35.4, or at
// -15.4 when mirrored.
CPointD COutlineTransform::Apply(const CPointD& pt) const {
    const double dx = pt.x * m_dMmPerPixel * m_dScaleX;
    const double dy = pt.y * m_dMmPerPixel * m_dScaleY;
    return {m_bMirrorX ? m_ptOrigin.x - dx : m_ptOrigin.x + dx,
            m_bMirrorY ? m_ptOrigin.y - dy : m_ptOrigin.y + dy};
}

COutlineTransform TransformOverImage(const COutlineResultFile& file, const CImageObject& image,
                                     double dPageMinX, double dPageMinY) {
    COutlineTransform transform = TransformAtPoint(
        file, {std::min(0.0, dPageMinX) + image.m_ptFrame[0].x, dPageMinY + image.m_ptFrame[0].y});
    const CRectD& box = image.m_rcBounds;
    // The file's natural size in millimetres is divided out: 600 pixels at 300 dpi are 50.8 mm, so
    // a box 101.6 mm wide gives scale 2. The direction comes from the mirror flags, not from the
    // scale.
    transform.m_dScaleX = (box.maxX - box.minX) / (file.m_nWidth * transform.m_dMmPerPixel);
    transform.m_dScaleY = (box.maxY - box.minY) / (file.m_nHeight * transform.m_dMmPerPixel);
    transform.m_bMirrorX = image.m_dWidth < 0.0;
    transform.m_bMirrorY = image.m_dHeight < 0.0;
    return transform;
}

COutlineTransform TransformAtPoint(const COutlineResultFile& file, const CPointD& ptOrigin) {
    COutlineTransform transform;
    transform.m_ptOrigin = ptOrigin;
    // Needs a resolution other than 0, which ParseOutlineResult ensures. The scales stay 1 and the
    // mirror flags false.
    transform.m_dMmPerPixel = 25.4 / file.m_nDpi;
    return transform;
}

std::unique_ptr<CTraceObject> BuildTracedOutlines(const COutlineResultFile& file,
                                                  const COutlineTransform& transform,
                                                  const CTracedOutlineStyle& style) {
    auto pTrace = std::make_unique<CTraceObject>();
    std::array<CPointD, 4>& frame = pTrace->m_ptFrame;
    size_t nBudget = kMostVertices;
    for (const std::vector<CPointD>& loop : file.m_loops) {
        auto pPolyline = std::make_unique<CPolylineObject>();
        // AppendLoop also sets m_rcBounds, so it has to run before the frame is reset from the
        // bounds. On refusal the polylines built so far go with pTrace.
        if (!AppendLoop(*pPolyline, loop, transform, nBudget))
            return nullptr;
        pPolyline->ResetFrameFromBounds();
        pPolyline->m_crPen = style.m_crColor;
        pPolyline->m_bSelected = true;
        pPolyline->m_nSourceIndex = style.m_nSourceIndex;
        const CRectD& box = pPolyline->m_rcBounds;
        // Corners 0 and 2 hold the minimum and the maximum, so the frame itself serves as the
        // running union, starting from the frame a new CTraceObject has.
        const double minX = std::min(frame[0].x, box.minX), minY = std::min(frame[0].y, box.minY);
        const double maxX = std::max(frame[2].x, box.maxX), maxY = std::max(frame[2].y, box.maxY);
        frame = {CPointD{minX, minY}, CPointD{maxX, minY}, CPointD{maxX, maxY}, CPointD{minX, maxY}};
        pTrace->m_loops.push_back(std::move(pPolyline));
    }
    pTrace->m_rcBounds = {frame[0].x, frame[0].y, frame[2].x, frame[2].y};
    return pTrace;
}
