#pragma once
// How one drag step carries the points of an object: moved by an offset, turned about a centre, or
// kept in their place between the frame before the step and after it.

#include "view/FrameKit.h"

#include <optional>

class CPointStep {
public:
    enum Kind { move, turn, map };

    static CPointStep Move(const CPointD& delta);
    static CPointStep Turn(double dDegrees, const CPointD& centre);
    // The frames as they are; the step reorders them for the handle so that they share corner 0.
    // None when the old frame has no height to scale by.
    static std::optional<CPointStep> Map(const FrameCorners& before, const FrameCorners& after, int nHandle);

    Kind GetKind() const { return m_nKind; }
    double Degrees() const { return m_dDegrees; }
    CPointD operator()(const CPointD& pt) const;
    // Every element with members x and y.
    template <class TPoints> void CarryAll(TPoints& points) const {
        for (auto& p : points) {
            const CPointD q = (*this)(CPointD{p.x, p.y});
            p.x = q.x;
            p.y = q.y;
        }
    }

private:
    Kind m_nKind = move;
    CPointD m_delta;
    double m_dDegrees = 0.0;
    CPointD m_centre;
    FrameCorners m_before{};
    FrameCorners m_after{};
};
