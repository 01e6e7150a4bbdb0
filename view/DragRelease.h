#pragma once
// The press that begins a two-point figure may be dragged: its release, beyond the drag distance,
// stands for the press that fixes the figure's second point. A release nearer its press leaves the
// figure to the click-move-click of the tools, and only the press that began the figure arms.

#include "platform/DevicePoint.h"

#include <cstdint>
#include <optional>

class CDragRelease {
public:
    // A release this far from its press or nearer, on both axes, is part of a click (client pixels).
    static constexpr int32_t kDragDistance = 3;

    // A figure of the mode has just been begun by the press at the point; modes other than the
    // two-point tools' do not arm.
    void Arm(int32_t nMode, CDevicePoint ptPress);
    void Disarm() { m_ptPress.reset(); }
    // True when the release ends the armed press's drag in the same mode; it disarms in any case.
    bool TakeRelease(int32_t nMode, CDevicePoint ptRelease);

private:
    std::optional<CDevicePoint> m_ptPress;
    int32_t m_nMode = 0;
};
