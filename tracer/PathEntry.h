#pragma once
// The path encoding of traced outlines: a start entry per loop, then three entries per segment.

#include <cstdint>

namespace PathType {
constexpr uint8_t kLoopStart = 0x0E;
constexpr uint8_t kStraight = 0x08;
constexpr uint8_t kCurve = 0x04;
constexpr uint8_t kFirstControl = 0x10;
constexpr uint8_t kSecondControl = 0x20;
constexpr uint8_t kKindMask = 0x0C;

constexpr bool IsCurve(uint8_t nType) {
    return nType != kLoopStart && (nType & kKindMask) == kCurve;
}
constexpr bool IsControl(uint8_t nType) {
    return (nType & (kFirstControl | kSecondControl)) != 0;
}
} // namespace PathType

struct CPathPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CPathPoint&) const = default;
};
