#include "platform/DeviceRegion.h"

#include <algorithm>
#include <utility>

namespace {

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

} // namespace

CDeviceRegion::CDeviceRegion(std::span<const CDeviceRect> rects) {
    for (const CDeviceRect& rect : rects) {
        const CDeviceRect r = rect.Normalized();
        if (!r.IsEmpty())
            *this = Combined(CDeviceRegion::FromDisjoint({r}), Combine::unite);
    }
}

CDeviceRegion CDeviceRegion::FromDisjoint(std::vector<CDeviceRect> rects) {
    CDeviceRegion region;
    region.m_rects = std::move(rects);
    return region;
}

CDeviceRegion CDeviceRegion::Combined(const CDeviceRegion& other, Combine op) const {
    // Every cell of the grid of both regions' edges lies wholly inside or outside each of them.
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    for (const auto* pRects : {&m_rects, &other.m_rects})
        for (const CDeviceRect& r : *pRects) {
            xs.insert(xs.end(), {r.left, r.right});
            ys.insert(ys.end(), {r.top, r.bottom});
        }
    xs = SortedEdges(std::move(xs));
    ys = SortedEdges(std::move(ys));
    std::vector<CDeviceRect> rects;
    std::vector<CDeviceRect> previousBand;
    std::vector<CDeviceRect> band;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        band.clear();
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            if (!Applies(op, Contains(xs[i], ys[j]), other.Contains(xs[i], ys[j])))
                continue;
            if (!band.empty() && band.back().right == xs[i])
                band.back().right = xs[i + 1];
            else
                band.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
        }
        // A band that spans as the one above it does lengthens that one.
        const bool bSameSpans =
            !band.empty() && band.size() == previousBand.size() &&
            std::equal(band.begin(), band.end(), previousBand.begin(),
                       [](const CDeviceRect& a, const CDeviceRect& b) {
                           return a.left == b.left && a.right == b.right && a.top == b.bottom;
                       });
        if (bSameSpans) {
            for (size_t k = 0; k < band.size(); ++k)
                rects[rects.size() - band.size() + k].bottom = band[k].bottom;
            for (CDeviceRect& r : previousBand)
                r.bottom = band.front().bottom;
        } else {
            rects.insert(rects.end(), band.begin(), band.end());
            previousBand = band;
        }
    }
    return FromDisjoint(std::move(rects));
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
