#pragma once
// The page the plot and drawing benchmarks share: 100,000 open polylines of 10 vertices each,
// scattered over an A4 landscape sheet, every one of them cut.

#include "model/DrawPage.h"
#include "model/PolylineObject.h"

#include <cstdint>
#include <memory>

inline constexpr int kBenchPolylines = 100000;
inline constexpr int kBenchVertices = 10;

inline void FillPolylinePage(CDrawPage& page) {
    uint32_t seed = 12345;
    // Millimetres with three decimals, so that the plot numbers carry fractions as real designs do.
    const auto next = [&](double dRange) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0 * dRange;
    };
    page.m_objects.reserve(kBenchPolylines);
    for (int i = 0; i < kBenchPolylines; ++i) {
        auto pPolyline = std::make_unique<CPolylineObject>();
        // Sized at once, as reading a document and copying a polyline size its vertices, so that
        // each object lies next to its vertices as on a loaded page, not scattered over the blocks
        // that a growing array leaves behind.
        pPolyline->m_vertices.reserve(kBenchVertices);
        const double x0 = next(287.0);
        const double y0 = next(200.0);
        for (int v = 0; v < kBenchVertices; ++v)
            pPolyline->m_vertices.push_back({x0 + next(10.0), y0 + next(10.0), 0.0});
        pPolyline->m_bOutput = true;
        pPolyline->RecalcBounds();
        pPolyline->RecalcFrame();
        page.m_objects.push_back(std::move(pPolyline));
    }
}
