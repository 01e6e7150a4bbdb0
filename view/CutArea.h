#pragma once
// The plotter's valid cut area on the preview's sheet, as a frame.

#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"

#include <cstdint>

class CDeviceContext;

inline constexpr uint32_t kCutAreaColor = 0xC0C0FF;

struct CCutAreaInputs {
    CDeviceRect m_sheet;        // the paper in pixels
    CDeviceRect m_area;         // the marks' rectangle, or the scaled cut page
    CDevicePoint m_offset;      // added to both
    bool m_bMarksInUse = false; // the frame is the marks' rectangle itself
    bool m_bLandscape = false;
    bool m_bCarrier = false; // the document is cut on the carrier sheet
    double m_dZoom = 1.0;    // pixels per millimetre
    int m_nModel = 0;
    int m_nCutRotation = 0; // 0, 90, 180 or 270: the sheet corner the area starts from
};

void DrawCutArea(CDeviceContext& dc, const CCutAreaInputs& in);
