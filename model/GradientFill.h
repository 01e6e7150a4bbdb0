#pragma once
// A two-colour gradient painted into a device rectangle as solid bands; the caller's clip keeps it
// inside the object it fills.

#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"

#include <cstdint>
#include <span>

class CDeviceContext;

class CGradientFill {
public:
    CGradientFill() = default;
    virtual ~CGradientFill() = default;

    // Paints kind 0, the linear band gradient; the other kinds paint nothing. Nothing happens
    // without a context, with an empty rectangle, with an angle that is not a finite number or with
    // a rectangle beyond +-2^29 device units (its bands would leave the device range). Always 0.
    int Draw(CDeviceContext* pDC) const;

    // Nearest integer, halves away from zero; d must lie within the range of int32_t.
    static int32_t RoundHalfAway(double d);
    // The point turned about the centre by the angle in degrees, counter-clockwise on the screen.
    static CDevicePoint RotateIntPoint(double dAngle, CDevicePoint ptCentre, CDevicePoint pt);
    // The box from the smallest to the largest coordinates; with no points (INT32_MAX, INT32_MAX,
    // INT32_MIN, INT32_MIN).
    static CDeviceRect BoundsOfPoints(std::span<const CDevicePoint> points);

    int32_t m_nKind = -1;           // -1 none, 0 linear bands; 1 and 2 are accepted and paint nothing
    uint32_t m_crFirst = 0xFFFFFF;  // colour at the first colour's position
    uint32_t m_crSecond = 0;        // colour towards the ends of the axis
    int32_t m_nParamA = 50;         // horizontal position of the first colour, percent
    int32_t m_nParamB = 50;         // vertical position of the first colour, percent
    double m_dAngle = 0.0;          // direction of the gradient, degrees
    CDeviceRect m_rect;             // area to cover
    double m_dObjectRotation = 0.0; // degrees, added to the angle for the direction of the bands
    int32_t m_bMirror = 0;          // the page is mirrored horizontally

private:
    void DrawBands(CDeviceContext& dc) const;
};
