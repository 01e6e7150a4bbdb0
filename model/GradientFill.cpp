/*
 * Paints a linear gradient as a row of solid four-sided bands. Draw filters out unusable input;
 * DrawBands boxes the turned rectangle, turns that box to the band direction and walks across it
 * while three colour channels run between the two colours and turn back at their limits. Nothing
 * here clips to the rectangle: the bands cover a larger area, so the clip already set on the
 * device context decides what shows.
 */
#include "model/GradientFill.h"

#include "platform/Brush.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace {

// Keeps rotated and grown rectangles well inside the 32-bit device range.
constexpr int32_t kMaxCoordinate = 1 << 29;

// One colour channel of the ramp: a running value that moves by its increment each step and turns
// back at either end of its range.
struct CChannel {
    double dIncrement = 0.0;
    double dRunning = 0.0;
    int32_t nMin = 0;
    int32_t nMax = 0;
};

// Flips the direction at or beyond a limit; beyond it the running value is pulled back too, so
// overshoot does not build up. In a range of 0 to 255, the value 258 with increment 4 yields 255
// and increment -4.
int32_t BounceChannel(int32_t nValue, CChannel& channel) {
    if (nValue <= channel.nMin || nValue >= channel.nMax) {
        channel.dIncrement = -channel.dIncrement;
    }
    if (nValue > channel.nMax) {
        nValue = channel.nMax;
        channel.dRunning = nValue;
    } else if (nValue < channel.nMin) {
        nValue = channel.nMin;
        channel.dRunning = nValue;
    }
    return nValue;
}

CDevicePoint Offset(CDevicePoint pt, int32_t dx, int32_t dy) {
    return {pt.x + dx, pt.y + dy};
}

bool IsSafeRect(const CDeviceRect& rc) {
    return std::max({std::abs(rc.left), std::abs(rc.top), std::abs(rc.right), std::abs(rc.bottom)}) <=
           kMaxCoordinate;
}

} // namespace

int32_t CGradientFill::RoundHalfAway(double d) {
    return static_cast<int32_t>(std::round(d));
}

CDevicePoint CGradientFill::RotateIntPoint(double dAngle, CDevicePoint ptCentre, CDevicePoint pt) {
    const double dx = pt.x - ptCentre.x;
    const double dy = pt.y - ptCentre.y;
    const double rho = std::sqrt(dx * dx + dy * dy);
    // Taking off 360 is a full turn and changes nothing, so the point turns by minus dAngle: (10,
    // 0) about the origin by 90 goes to (0, -10).
    const double phi = std::atan2(dy, dx) - (dAngle - 360.0) * std::numbers::pi / 180.0;
    return {RoundHalfAway(ptCentre.x + rho * std::cos(phi)), RoundHalfAway(ptCentre.y + rho * std::sin(phi))};
}

CDeviceRect CGradientFill::BoundsOfPoints(std::span<const CDevicePoint> points) {
    // Starts inside out so that the first point sets all four sides; without points it is returned
    // that way.
    CDeviceRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const CDevicePoint& pt : points) {
        box.left = std::min(box.left, pt.x);
        box.top = std::min(box.top, pt.y);
        box.right = std::max(box.right, pt.x);
        box.bottom = std::max(box.bottom, pt.y);
    }
    return box;
}

// The result is 0 whether or not bands were painted, and a kind other than 0 paints nothing.
int CGradientFill::Draw(CDeviceContext* pDC) const {
    if (pDC == nullptr || m_rect.IsEmpty() || !IsSafeRect(m_rect) || !std::isfinite(m_dAngle) ||
        !std::isfinite(m_dObjectRotation)) {
        return 0;
    }
    if (m_nKind == 0) {
        DrawBands(*pDC);
    }
    return 0;
}

void CGradientFill::DrawBands(CDeviceContext& dc) const {
    CDeviceRect rc = m_rect;
    if (m_bMirror) {
        std::swap(rc.left, rc.right);
    }
    const double dSign = m_bMirror ? -1.0 : 1.0;
    const int32_t hw = (rc.right - rc.left) / 2;
    const int32_t hh = (rc.bottom - rc.top) / 2;
    const CDevicePoint centre{rc.left + hw, rc.top + hh};

    // The rectangle turned by the gradient's angle decides the area the bands must cover.
    std::array<CDevicePoint, 5> outline{
        CDevicePoint{centre.x - hw, rc.top}, CDevicePoint{centre.x - hw, centre.y + hh},
        CDevicePoint{centre.x + hw, centre.y + hh}, CDevicePoint{centre.x + hw, rc.top},
        CDevicePoint{centre.x - hw, rc.top}};
    for (CDevicePoint& pt : outline) {
        pt = RotateIntPoint(dSign * m_dAngle, centre, pt);
    }
    CDeviceRect cover = BoundsOfPoints(outline).Normalized();
    // Halving drops an odd unit, which this margin restores: at angle 0 a side from 0 to 5 gives
    // an outline from 0 to 4. It also keeps nSteps at 2 or more, so dividing by it is defined.
    cover = {cover.left - 1, cover.top - 1, cover.right + 1, cover.bottom + 1};
    if (m_bMirror) {
        std::swap(cover.left, cover.right);
    }

    // Its outline turned by the bands' direction: Q0 to Q3 is the axis, Q0 to Q1 the first band's edge.
    const double dBandAngle = dSign * (m_dAngle + m_dObjectRotation);
    const CDevicePoint q0 = RotateIntPoint(dBandAngle, centre, {cover.left, cover.top});
    const CDevicePoint q1 = RotateIntPoint(dBandAngle, centre, {cover.left, cover.bottom});
    const CDevicePoint q3 = RotateIntPoint(dBandAngle, centre, {cover.right, cover.top});
    const double ux = q3.x - q0.x;
    const double uy = q3.y - q0.y;
    const int32_t nSteps = std::abs(cover.right - cover.left);
    const double sx = ux / nSteps;
    const double sy = uy / nSteps;

    // Percent along the axis where the first colour lies, and the steps from there to the second.
    const double m = std::hypot(m_nParamA * ux * 0.01, m_nParamB * uy * 0.01) * 100.0 / std::hypot(ux, uy);
    // The ramp spans the longer part of the axis beside the first colour: m = 30 gives 70 percent
    // of nSteps. It is at least half of nSteps, so never zero.
    const double dRamp = (std::fabs(50.0 - m) + 50.0) * nSteps * 0.01;

    const std::array<int32_t, 3> first{GetRValue(m_crFirst), GetGValue(m_crFirst), GetBValue(m_crFirst)};
    const std::array<int32_t, 3> second{GetRValue(m_crSecond), GetGValue(m_crSecond), GetBValue(m_crSecond)};
    std::array<CChannel, 3> channels;
    std::array<int32_t, 3> band{};
    for (size_t c = 0; c < 3; ++c) {
        CChannel& channel = channels[c];
        channel.dIncrement = (first[c] - second[c]) / dRamp;
        channel.nMin = std::min(first[c], second[c]);
        channel.nMax = std::max(first[c], second[c]);
        // Counts back from the first colour to the value at the axis start: 200 and 100 over 200
        // steps with m = 50 have increment 1 and begin at 200 - 100 = 100.
        band[c] = BounceChannel(first[c] - RoundHalfAway(nSteps * channel.dIncrement * m * 0.01), channel);
        channel.dRunning = band[c] + channel.dIncrement;
    }

    // The band's near edge (b0, b1) and far edge (b2, b3); it starts with no width.
    std::array<CDevicePoint, 4> b{q0, q1, q1, q0};
    double carryX = 0.0;
    double carryY = 0.0;
    const auto paintBand = [&](int32_t k) {
        const double exactX = k * sx + carryX;
        const double exactY = k * sy + carryY;
        const int32_t dx = RoundHalfAway(exactX);
        const int32_t dy = RoundHalfAway(exactY);
        // The rounding remainder goes into the next band, so errors do not add up: 1.2 moves the
        // edge by 1 and carries 0.2.
        carryX = exactX - dx;
        carryY = exactY - dy;
        b[2] = Offset(b[2], dx, dy);
        b[3] = Offset(b[3], dx, dy);
        dc.BeginPath();
        dc.MoveTo(b[0].x, b[0].y);
        for (const CDevicePoint& pt : {b[1], b[2], b[3], b[0]}) {
            dc.LineTo(pt.x, pt.y);
        }
        dc.EndPath();
        const CBrush previous = dc.GetBrush();
        dc.SetBrush(CBrush::Solid(RgbColor(static_cast<uint8_t>(band[0]), static_cast<uint8_t>(band[1]),
                                           static_cast<uint8_t>(band[2]))));
        dc.FillPath();
        dc.SetBrush(previous);
        b[0] = b[3];
        b[1] = b[2];
    };

    int32_t k = 1;
    for (int32_t nStep = 0; nStep < nSteps; ++nStep) {
        // Inside the loop a band ends only at a multiple of three steps and once a rounded channel
        // has changed. It is painted in the old colour before band takes the new one.
        if (k % 3 == 0) {
            std::array<int32_t, 3> rounded;
            for (size_t c = 0; c < 3; ++c) {
                rounded[c] = RoundHalfAway(channels[c].dRunning);
            }
            if (rounded != band) {
                paintBand(k);
                for (size_t c = 0; c < 3; ++c) {
                    band[c] = BounceChannel(rounded[c], channels[c]);
                }
                k = 0;
            }
        }
        for (CChannel& channel : channels) {
            channel.dRunning += channel.dIncrement;
        }
        ++k;
    }
    // Paints the steps since the last change. Here k is one ahead, so 10 steps with bands ending
    // at 3, 6 and 9 leave 2 and finish at 11. Equal colours give this one band alone.
    paintBand(k);
}
