#include "platform/DeviceRegion.h"

#include <algorithm>
#include <utility>

namespace {

using Span = std::pair<int32_t, int32_t>; // [first, second) across

std::vector<int32_t> SortedEdges(std::vector<int32_t> edges) {
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

bool Applies(CDeviceRegion::Combine op, bool bInFirst, bool bInSecond) {
    switch (op) {
    case CDeviceRegion::Combine::intersect:
        return bInFirst && bInSecond;
    case CDeviceRegion::Combine::unite:
        return bInFirst || bInSecond;
    case CDeviceRegion::Combine::exclusiveOr:
        return bInFirst != bInSecond;
    case CDeviceRegion::Combine::subtract:
        break;
    }
    return bInFirst && !bInSecond;
}

// The spans, sorted and joined where they overlap or touch, that the rectangles covering the row
// at y take.
std::vector<Span> SpansAt(const std::vector<CDeviceRect>& rects, int32_t y) {
    std::vector<Span> spans;
    for (const CDeviceRect& r : rects)
        if (r.top <= y && y < r.bottom)
            spans.emplace_back(r.left, r.right);
    std::sort(spans.begin(), spans.end());
    std::vector<Span> joined;
    for (const Span& span : spans) {
        if (!joined.empty() && span.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    }
    return joined;
}

// Whether x lies in the sorted spans, moving the cursor on past the spans left of x.
bool InSpans(const std::vector<Span>& spans, size_t& nCursor, int32_t x) {
    while (nCursor < spans.size() && spans[nCursor].second <= x)
        ++nCursor;
    return nCursor < spans.size() && spans[nCursor].first <= x;
}

// The spans of the row that the operation keeps.
std::vector<Span> CombinedSpans(const std::vector<Span>& first, const std::vector<Span>& second,
                                CDeviceRegion::Combine op) {
    std::vector<int32_t> xs;
    for (const auto* pSpans : {&first, &second})
        for (const Span& span : *pSpans)
            xs.insert(xs.end(), {span.first, span.second});
    xs = SortedEdges(std::move(xs));
    std::vector<Span> kept;
    size_t nFirst = 0;
    size_t nSecond = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const bool bInFirst = InSpans(first, nFirst, xs[i]);
        const bool bInSecond = InSpans(second, nSecond, xs[i]);
        if (!Applies(op, bInFirst, bInSecond))
            continue;
        if (!kept.empty() && kept.back().second == xs[i])
            kept.back().second = xs[i + 1];
        else
            kept.emplace_back(xs[i], xs[i + 1]);
    }
    return kept;
}

} // namespace

CDeviceRegion::CDeviceRegion(std::span<const CDeviceRect> rects) {
    std::vector<CDeviceRect> normalized;
    for (const CDeviceRect& rect : rects) {
        const CDeviceRect r = rect.Normalized();
        if (!r.IsEmpty())
            normalized.push_back(r);
    }
    m_rects = Banded(normalized, {}, Combine::unite);
}

std::vector<CDeviceRect> CDeviceRegion::Banded(const std::vector<CDeviceRect>& first,
                                               const std::vector<CDeviceRect>& second, Combine op) {
    // Between two successive top or bottom edges every row is alike.
    std::vector<int32_t> ys;
    for (const auto* pRects : {&first, &second})
        for (const CDeviceRect& r : *pRects)
            ys.insert(ys.end(), {r.top, r.bottom});
    ys = SortedEdges(std::move(ys));
    std::vector<CDeviceRect> rects;
    std::vector<Span> previous;
    size_t nPreviousAt = 0; // where the rectangles of the band above begin
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        const std::vector<Span> spans = CombinedSpans(SpansAt(first, ys[j]), SpansAt(second, ys[j]), op);
        // A band that spans as the one just above it lengthens that one.
        if (!spans.empty() && spans == previous && rects[nPreviousAt].bottom == ys[j]) {
            for (size_t k = nPreviousAt; k < rects.size(); ++k)
                rects[k].bottom = ys[j + 1];
            continue;
        }
        nPreviousAt = rects.size();
        for (const Span& span : spans)
            rects.push_back({span.first, ys[j], span.second, ys[j + 1]});
        previous = spans;
    }
    return rects;
}

CDeviceRegion CDeviceRegion::Combined(const CDeviceRegion& other, Combine op) const {
    return FromDisjoint(Banded(m_rects, other.m_rects, op));
}

CDeviceRegion CDeviceRegion::FromDisjoint(std::vector<CDeviceRect> rects) {
    CDeviceRegion region;
    region.m_rects = std::move(rects);
    return region;
}

CDeviceRegion CDeviceRegion::Offset(int32_t dx, int32_t dy) const {
    // Held to the range of device coordinates.
    const auto moved = [](int32_t v, int32_t d) {
        return static_cast<int32_t>(std::clamp(int64_t{v} + d, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
    };
    std::vector<CDeviceRect> rects;
    for (const CDeviceRect& r : m_rects) {
        const CDeviceRect m{moved(r.left, dx), moved(r.top, dy), moved(r.right, dx), moved(r.bottom, dy)};
        if (!m.IsEmpty())
            rects.push_back(m);
    }
    return FromDisjoint(std::move(rects));
}

CDeviceRegion CDeviceRegion::Frame(int32_t nWidth, int32_t nHeight) const {
    // What stays inside when the region is moved by the frame's size each way is the inner part.
    CDeviceRegion inner = *this;
    for (const auto& [dx, dy] :
         {std::pair{nWidth, 0}, std::pair{-nWidth, 0}, std::pair{0, nHeight}, std::pair{0, -nHeight}})
        inner = inner.Combined(Offset(dx, dy), Combine::intersect);
    return Combined(inner, Combine::subtract);
}

bool CDeviceRegion::Contains(int32_t x, int32_t y) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const CDeviceRect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}
