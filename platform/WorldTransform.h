#pragma once

#include <cmath>

// The affine map from logical to device coordinates:
// x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy. The default is the identity.
struct CWorldTransform {
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    bool operator==(const CWorldTransform&) const = default;

    // A determinant that is neither zero nor beyond the doubles (which it is when an entry is), and
    // offsets that are numbers: a damaged picture's infinities never reach a surface.
    bool IsInvertible() const {
        const double det = m11 * m22 - m12 * m21;
        return det != 0.0 && std::isfinite(det) && std::isfinite(dx) && std::isfinite(dy);
    }
    void Map(double& x, double& y) const {
        const double mappedX = x * m11 + y * m21 + dx;
        y = x * m12 + y * m22 + dy;
        x = mappedX;
    }
};
