#pragma once

// A point of the model in millimetres (y upwards).
struct CPointD {
    double x = 0.0;
    double y = 0.0;
};

inline CPointD Midpoint(const CPointD& a, const CPointD& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// Exactly the same coordinates, as the stored geometry compares them.
inline bool SamePoint(const CPointD& a, const CPointD& b) {
    return a.x == b.x && a.y == b.y;
}
