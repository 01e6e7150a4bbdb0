/*
 * Builds a drag step and applies it to points. Each factory sets the kind with the fields that
 * kind reads, and the call operator chooses its calculation by the kind. Map hands out a step only
 * after a trial mapping succeeds.
 */
#include "view/PointStep.h"

#include "model/RotatePointAbout.h"

CPointStep CPointStep::Move(const CPointD& delta) {
    CPointStep step;
    step.m_delta = delta;
    return step;
}

CPointStep CPointStep::Turn(double dDegrees, const CPointD& centre) {
    CPointStep step;
    step.m_nKind = turn;
    step.m_dDegrees = dDegrees;
    step.m_centre = centre;
    return step;
}

std::optional<CPointStep> CPointStep::Map(const FrameCorners& before, const FrameCorners& after,
                                          int nHandle) {
    CPointStep step;
    step.m_nKind = map;
    step.m_before = ReorderCornersForHandle(before, nHandle);
    step.m_after = ReorderCornersForHandle(after, nHandle);
    // Whether the map refuses depends on the old frame alone.
    CPointD probe = step.m_before[0];
    // The probe is a throwaway copy of the first reordered corner; only success or refusal counts.
    if (!MapPointBetweenFrames(step.m_before, step.m_after, probe))
        return std::nullopt;
    return step;
}

CPointD CPointStep::operator()(const CPointD& pt) const {
    switch (m_nKind) {
    case turn:
        return RotatePointAbout(m_dDegrees, m_centre, pt);
    case map: {
        CPointD mapped = pt;
        // The result needs no check, because Map has already tried these frames.
        MapPointBetweenFrames(m_before, m_after, mapped);
        return mapped;
    }
    default:
        return {pt.x + m_delta.x, pt.y + m_delta.y};
    }
}
