#pragma once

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

    bool IsInvertible() const { return m11 * m22 - m12 * m21 != 0.0; }
    void Map(double& x, double& y) const {
        const double mappedX = x * m11 + y * m21 + dx;
        y = x * m12 + y * m22 + dy;
        x = mappedX;
    }
};
