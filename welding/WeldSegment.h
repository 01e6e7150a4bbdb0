#pragma once
// The working segment of the welding library and the tolerances all of its tests share.

#include <array>
#include <cstdint>

struct WeldPoint {
    double x = 0.0;
    double y = 0.0;
};

inline constexpr int16_t kWeldKindLine = 0;
inline constexpr int16_t kWeldKindArc = 1;

// Absolute amounts in the caller's unit.
inline constexpr double kWeldTolerance = 0.00001;
inline constexpr double kParallelDeterminant = 1e-9;
inline constexpr double kNearMissDistance = 0.01;
inline constexpr double kZeroAngleDegrees = 0.01;

// The two small fields come first, so that a segment fills one 64-byte line rather than 72 bytes.
struct WeldSegment {
    int16_t kind = kWeldKindLine;
    int16_t flag = 0;
    // A line uses x0, y0, x1, y1; the other three values belong to arcs.
    std::array<double, 7> geometry{};

    static WeldSegment Line(WeldPoint start, WeldPoint end, int16_t flag = 0) {
        return WeldSegment{kWeldKindLine, flag, {start.x, start.y, end.x, end.y, 0.0, 0.0, 0.0}};
    }
    bool IsLine() const { return kind == kWeldKindLine; }
    WeldPoint Start() const { return {geometry[0], geometry[1]}; }
    WeldPoint End() const { return {geometry[2], geometry[3]}; }
    void SetStart(WeldPoint p) {
        geometry[0] = p.x;
        geometry[1] = p.y;
    }
    void SetEnd(WeldPoint p) {
        geometry[2] = p.x;
        geometry[3] = p.y;
    }
};

static_assert(sizeof(WeldSegment) == 64);

// Which end of a segment a point or a walk stands at.
enum class SegmentEnd { Start, End };
