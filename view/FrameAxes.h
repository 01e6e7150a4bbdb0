#pragma once
// Axes with the origin at one corner of a frame and x along its first edge, in which the frame
// kit measures and moves corners.

#include "common/PointD.h"
#include "common/RotateVector.h"

#include <cmath>

inline constexpr double kMinFrameEdge = 0.005; // mm: shortest edge, height or size component
inline constexpr double kMinFrameSize = 0.01;  // mm: smallest new size along a drag

class CFrameAxes {
public:
    // False for an edge shorter than the shortest frame edge.
    bool Set(const CPointD& origin, const CPointD& along) {
        const double ux = along.x - origin.x;
        const double uy = along.y - origin.y;
        m_dLength = std::hypot(ux, uy);
        if (!(m_dLength >= kMinFrameEdge))
            return false;
        m_origin = origin;
        m_dSin = uy / m_dLength;
        m_dCos = ux / m_dLength;
        return true;
    }
    CPointD ToLocal(const CPointD& pt) const {
        CPointD v{pt.x - m_origin.x, pt.y - m_origin.y};
        RotateVector(v, m_dSin, m_dCos);
        return v;
    }
    CPointD ToDrawing(CPointD v) const {
        RotateVector(v, -m_dSin, m_dCos);
        return {v.x + m_origin.x, v.y + m_origin.y};
    }
    double Length() const { return m_dLength; }

private:
    CPointD m_origin;
    double m_dSin = 0.0;
    double m_dCos = 1.0;
    double m_dLength = 0.0;
};
