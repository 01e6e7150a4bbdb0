#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

// A glyph's contours in the native TrueType form: per polygon a start point, then line records
// and quadratic B-spline records. A spline record holds the off-curve points in order and ends
// with an on-curve point; between two off-curve points lies the implied on-curve midpoint, and
// the record's curve starts at the last point before it. A polygon closes back to its start
// with an implied line. Coordinates are device units of the logical font, y upwards from the
// glyph origin on the base line.
struct CGlyphOutline {
    struct Fixed {
        uint16_t fract;
        int16_t value;

        // Empty when the value lies outside the 16.16 range.
        static std::optional<Fixed> FromDouble(double d) {
            const double scaled = std::round(d * 65536.0);
            if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) {
                return std::nullopt;
            }
            const auto bits = static_cast<uint32_t>(static_cast<int32_t>(scaled));
            return Fixed{static_cast<uint16_t>(bits & 0xFFFFu), static_cast<int16_t>(bits >> 16)};
        }
        double ToDouble() const { return value + fract / 65536.0; }
    };
    static_assert(sizeof(Fixed) == 4);

    struct PointFx {
        Fixed x;
        Fixed y;
    };
    static_assert(sizeof(PointFx) == 8);

    enum class CurveType : uint16_t { line = 1, qspline = 2 };

    struct Curve {
        CurveType type;
        std::vector<PointFx> points;
    };

    struct Polygon {
        PointFx start;
        std::vector<Curve> curves;
    };

    std::vector<Polygon> m_polygons;
};
