// The offset against a peer library's buffer of the same outline: rectilinear outlines whose features are
// wider than twice the distance, and convex ones, moved both ways in each corner style.

#include "WeldingModule.h"

#include <cmath>
#include <geos_c.h>
#include <numbers>
#include <random>

namespace {

using Ring = std::vector<WeldRecordPoint>;

// Owns one GEOS context, which each call below is given. The destructor finishes that context, so
// copying is ruled out: two owners would finish it twice.
class CGeos {
public:
    CGeos() : m_hContext(GEOS_init_r()) {}
    ~CGeos() { GEOS_finish_r(m_hContext); }
    CGeos(const CGeos&) = delete;
    CGeos& operator=(const CGeos&) = delete;

    // The summed area inside the exterior rings of the buffer; 0 when the buffer is empty.
    double BufferOuterArea(const Ring& ring, double distance, int joinStyle, double mitreLimit,
                           int quadrantSegments) {
        GEOSCoordSequence* sequence =
            GEOSCoordSeq_create_r(m_hContext, static_cast<unsigned>(ring.size()), 2);
        for (size_t k = 0; k < ring.size(); ++k) {
            GEOSCoordSeq_setXY_r(m_hContext, sequence, static_cast<unsigned>(k), ring[k].x, ring[k].y);
        }
        GEOSGeometry* shell = GEOSGeom_createLinearRing_r(m_hContext, sequence);
        // The ring has taken over the sequence and the polygon takes over the ring, so destroying
        // the polygon below releases all three.
        GEOSGeometry* polygon = GEOSGeom_createPolygon_r(m_hContext, shell, nullptr, 0);
        GEOSGeometry* buffer = GEOSBufferWithStyle_r(m_hContext, polygon, distance, quadrantSegments,
                                                     GEOSBUF_CAP_FLAT, joinStyle, mitreLimit);
        double area = 0.0;
        // A buffer in one piece counts as one geometry, so the loop serves single and multiple
        // polygons alike.
        const int parts = GEOSisEmpty_r(m_hContext, buffer) ? 0 : GEOSGetNumGeometries_r(m_hContext, buffer);
        for (int part = 0; part < parts; ++part) {
            const GEOSGeometry* exterior =
                GEOSGetExteriorRing_r(m_hContext, GEOSGetGeometryN_r(m_hContext, buffer, part));
            const GEOSCoordSequence* coordinates = GEOSGeom_getCoordSeq_r(m_hContext, exterior);
            unsigned size = 0;
            GEOSCoordSeq_getSize_r(m_hContext, coordinates, &size);
            Ring points(size);
            for (unsigned k = 0; k < size; ++k) {
                GEOSCoordSeq_getXY_r(m_hContext, coordinates, k, &points[k].x, &points[k].y);
            }
            // The magnitude is summed, so the direction in which GEOS runs its rings has no
            // effect. Holes are not subtracted.
            area += std::fabs(ShoelaceArea(points));
        }
        GEOSGeom_destroy_r(m_hContext, buffer);
        GEOSGeom_destroy_r(m_hContext, polygon);
        return area;
    }

private:
    GEOSContextHandle_t m_hContext;
};

// Columns 4 mm wide of random heights in steps of 4 mm, standing on one base line.
Ring Histogram(std::mt19937& random) {
    // The ring runs counter-clockwise: along the base to the right, then over the columns from
    // right to left. Heights 4 and 8 give (0,0), (8,0), (8,8), (4,8), (4,4), (0,4), (0,0).
    const int columns = std::uniform_int_distribution<int>(1, 6)(random);
    Ring ring{{0, 0}, {4.0 * columns, 0}};
    double previous = 0.0;
    for (int c = columns - 1; c >= 0; --c) {
        const double height = 4.0 * std::uniform_int_distribution<int>(1, 4)(random);
        // Heights start at 4, so the rightmost column always differs from the initial 0 and gets
        // its right corner.
        if (height != previous) {
            ring.push_back({4.0 * (c + 1), height});
        }
        ring.push_back({4.0 * c, height});
        previous = height;
    }
    ring.push_back({0, 0});
    // Drop the corners that lie on a straight run.
    Ring corners{ring.front()};
    for (size_t k = 1; k + 1 < ring.size(); ++k) {
        const WeldRecordPoint a = corners.back(), b = ring[k], c = ring[k + 1];
        // The cross product of the directions into and out of b. Coordinates are small multiples
        // of 4, so it is exactly 0 on a straight run.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) != 0.0) {
            corners.push_back(b);
        }
    }
    corners.push_back(ring.back());
    return corners;
}

Ring Convex(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int corners = std::uniform_int_distribution<int>(5, 10)(random);
    const double radius = 2.0 + 4.0 * unit(random);
    Ring ring;
    for (int k = 0; k < corners; ++k) {
        // The shift is below 0.6 of a step, so the angles keep rising and neighbours lie at most
        // 1.6 steps apart. With 5 corners that is 115.2 degrees, under 180, so the centre stays
        // inside.
        const double angle = 2.0 * std::numbers::pi * (k + 0.6 * unit(random)) / corners;
        ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    ring.push_back(ring.front());
    return ring;
}

// One corner style in the terms of both libraries; the miter limit goes to both.
struct Style {
    const char* name;
    int32_t joinMode;
    double miterLimit;
    double roundStep;
    int geosJoin;
    int quadrantSegments;
};

struct Tally {
    int compared = 0;
    int collapsed = 0;
};

void ExpectSameArea(const CWeldingModule& module, CGeos& geos, const Ring& ring, double distance,
                    const Style& style, const std::string& what, Tally& tally) {
    CWeldRecordBlock block;
    block.AddPolyline(ring);
    const auto result = module.Call(block, distance, style.joinMode, style.miterLimit, style.roundStep);
    const double expected =
        geos.BufferOuterArea(ring, distance, style.geosJoin, style.miterLimit, style.quadrantSegments);
    // Exactly 0 means that the buffer had no parts, as the sum then keeps its initial value.
    if (expected == 0.0) {
        EXPECT_EQ(result.code, -1) << what;
        ++tally.collapsed;
        return;
    }
    ++tally.compared;
    // A failure here leaves only this helper; the calling test goes on with its next case.
    ASSERT_EQ(result.code, 1) << what;
    double area = 0.0;
    for (const Ring& outline : result.outlines.outlines) {
        // Summed with its sign, unlike the GEOS area: a clockwise outline would subtract and break
        // the match.
        area += ShoelaceArea(outline);
    }
    EXPECT_NEAR(area, expected, 1e-6 * expected) << what;
}

TEST(OffsetOracle, RectilinearAndConvexOutlinesMatchThePeersBuffer) {
    const CWeldingModule module;
    CGeos geos;
    std::mt19937 random(4711);
    Tally tally;
    const Style bevel{"bevel", 1, 5.0, 2.0, GEOSBUF_JOIN_BEVEL, 8};
    const Style sharpMiter{"miter above the tips", 0, 10.0, 2.0, GEOSBUF_JOIN_MITRE, 8};
    // At a right angle the miter tip stands 1.41 times the distance from the corner, so a limit of
    // 1.1 cuts it and 10 does not.
    const Style cutMiter{"miter below the tips", 0, 1.1, 2.0, GEOSBUF_JOIN_MITRE, 8};
    // Three segments to a quarter circle make 90 / 3 = 30 degrees each, matching the round step.
    const Style round{"round", 2, 5.0, 30.0, GEOSBUF_JOIN_ROUND, 3};
    for (int k = 0; k < 60; ++k) {
        const Ring histogram = Histogram(random);
        const Ring convex = Convex(random);
        // The columns are 4 wide, more than twice 1.5, so no histogram vanishes when moved
        // inwards.
        for (const double distance : {1.5, -1.5, 0.75}) {
            for (const Style* style : {&bevel, &sharpMiter, &cutMiter, &round}) {
                ExpectSameArea(module, geos, histogram, distance, *style,
                               "histogram " + std::to_string(k) + " " + style->name + " " +
                                   std::to_string(distance),
                               tally);
            }
            // Round is left out here, as these corners need not turn by whole 30-degree steps. The
            // doubled distance moves outlines in by 3, which leaves nothing of those with a radius
            // below 3.
            for (const Style* style : {&bevel, &sharpMiter, &cutMiter}) {
                ExpectSameArea(module, geos, convex, distance * 2.0, *style,
                               "convex " + std::to_string(k) + " " + style->name + " " +
                                   std::to_string(distance),
                               tally);
            }
        }
    }
    // Both outcomes were met, so neither path went untried.
    EXPECT_GT(tally.compared, 1000);
    EXPECT_GT(tally.collapsed, 0);
}

TEST(OffsetOracle, ANarrowUClosesOverItsGap) {
    const CWeldingModule module;
    CGeos geos;
    // Arms 2 mm wide and 1 mm apart: moved out by 1 mm they cross over the gap.
    const Ring openUp{{0, 0}, {5, 0}, {5, 6}, {3, 6}, {3, 1}, {2, 1}, {2, 6}, {0, 6}, {0, 0}};
    // The first U upside down. Either way the expected area is 7 * 8 = 56, less four bevels of 0.5
    // and a notch of 0.25 where the arms' bevels cross: 53.75.
    const Ring openDown{{0, 0}, {2, 0}, {2, 5}, {3, 5}, {3, 0}, {5, 0}, {5, 6}, {0, 6}, {0, 0}};
    const Style bevel{"bevel", 1, 5.0, 2.0, GEOSBUF_JOIN_BEVEL, 8};
    Tally tally;
    ExpectSameArea(module, geos, openUp, 1.0, bevel, "narrow U open at the top", tally);
    ExpectSameArea(module, geos, openDown, 1.0, bevel, "narrow U open at the bottom", tally);
    EXPECT_EQ(tally.compared, 2);
}

} // namespace
