#pragma once
// A scanned-like sheet: an 8-bit grey BMP of 1200 x 900 pixels at 300 dpi, ink of 20 ... 80 on
// paper of 180 ... 250 (the same noise every run), holding six shapes 40 pixels apart: a ring, a
// disc, a bar, an L, a triangle and a 10-pixel stroke. Their perimeters are known.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace scan {

inline constexpr int32_t kWidth = 1200;
inline constexpr int32_t kHeight = 900;
inline constexpr int32_t kPelsPerMeter = 11811;

// Ring about (220, 220), radii 80 and 180; disc about (540, 140), radius 100.
inline constexpr double kRingX = 220, kRingY = 220, kRingInner = 80, kRingOuter = 180;
inline constexpr double kDiscX = 540, kDiscY = 140, kDiscRadius = 100;
// The stroke's middle line and half its width.
inline constexpr double kStrokeX0 = 60, kStrokeY0 = 480, kStrokeX1 = 1140, kStrokeY1 = 840, kStrokeHalf = 5;

inline double Cross(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

inline bool IsInk(double x, double y) {
    const double ring = std::hypot(x - kRingX, y - kRingY);
    if (ring >= kRingInner && ring <= kRingOuter)
        return true;
    if (std::hypot(x - kDiscX, y - kDiscY) <= kDiscRadius)
        return true;
    if (x >= 680 && x < 1160 && y >= 40 && y < 140) // the bar
        return true;
    if ((x >= 680 && x < 740 && y >= 180 && y < 400) || (x >= 680 && x < 900 && y >= 340 && y < 400)) // the L
        return true;
    // The triangle (940, 400), (1160, 400), (1050, 180).
    if (Cross(940, 400, 1050, 180, x, y) >= 0 && Cross(1050, 180, 1160, 400, x, y) >= 0 && y <= 400)
        return true;
    // The stroke, round at its ends.
    const double dx = kStrokeX1 - kStrokeX0, dy = kStrokeY1 - kStrokeY0;
    const double t =
        std::clamp(((x - kStrokeX0) * dx + (y - kStrokeY0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - kStrokeX0 - t * dx, y - kStrokeY0 - t * dy) <= kStrokeHalf;
}

// The length of every boundary of the shapes.
inline double Perimeter() {
    const double pi = std::numbers::pi;
    const double side = std::hypot(110.0, 220.0);
    const double stroke = std::hypot(kStrokeX1 - kStrokeX0, kStrokeY1 - kStrokeY0);
    return 2 * pi * (kRingInner + kRingOuter) + 2 * pi * kDiscRadius + 2 * (480 + 100) + 2 * (220 + 220) +
           (220 + 2 * side) + (2 * stroke + 2 * pi * kStrokeHalf);
}

inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

inline void Write(const std::string& strPath) {
    std::mt19937 rng(54);
    std::vector<uint8_t> bytes;
    const uint32_t nBits = 14 + 40 + 1024;
    PutU16(bytes, 0x4D42);
    PutU32(bytes, nBits + kWidth * kHeight);
    PutU32(bytes, 0);
    PutU32(bytes, nBits);
    for (const uint32_t v : {40u, uint32_t(kWidth), uint32_t(kHeight)})
        PutU32(bytes, v);
    PutU16(bytes, 1);
    PutU16(bytes, 8);
    for (const uint32_t v :
         {0u, uint32_t(kWidth * kHeight), uint32_t(kPelsPerMeter), uint32_t(kPelsPerMeter), 256u, 0u})
        PutU32(bytes, v);
    for (int i = 0; i < 256; ++i)
        for (const int c : {i, i, i, 0})
            bytes.push_back(uint8_t(c));
    std::vector<uint8_t> rows(size_t(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool bInk = IsInk(x + 0.5, y + 0.5);
            const uint32_t nNoise = rng();
            rows[size_t(kHeight - 1 - y) * kWidth + size_t(x)] =
                uint8_t(bInk ? 20 + nNoise % 61 : 180 + nNoise % 71);
        }
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace scan
