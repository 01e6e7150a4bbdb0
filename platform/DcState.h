#pragma once
// The state of a device context that its implementations keep alike, with the rules of the path
// bracket; each implementation holds the path's geometry itself.

#include "platform/Brush.h"
#include "platform/DcFont.h"
#include "platform/DeviceContext.h"
#include "platform/DevicePoint.h"
#include "platform/Pen.h"
#include "platform/WorldTransform.h"

#include <cstdint>

struct CDcState {
    enum class PathPhase {
        none,     // no path
        building, // between BeginPath and EndPath: figures go into the path
        closed    // ended, waiting to be filled, stroked or made the clip
    };

    CPen m_pen;
    CBrush m_brush;
    CDeviceContext::RasterOp m_rop = CDeviceContext::RasterOp::copyPen;
    CDeviceContext::PolyFillMode m_fillMode = CDeviceContext::PolyFillMode::alternate;
    CWorldTransform m_transform;
    CDevicePoint m_ptCurrent;
    CDcFont m_font;
    uint32_t m_crText = 0; // 0x00BBGGRR
    PathPhase m_pathPhase = PathPhase::none;
    CDeviceContext::BkMode m_bkMode = CDeviceContext::BkMode::transparent;
    uint32_t m_crBk = 0xFFFFFF;   // 0x00BBGGRR
    CDevicePoint m_ptBrushOrigin; // device pixels

    bool operator==(const CDcState&) const = default;

    bool IsBuildingPath() const { return m_pathPhase == PathPhase::building; }
    // TRUE when a bracket was open and is now closed.
    bool EndPath() {
        if (m_pathPhase != PathPhase::building) {
            return false;
        }
        m_pathPhase = PathPhase::closed;
        return true;
    }
    // TRUE when a closed path was there to be used up.
    bool TakeClosedPath() {
        if (m_pathPhase != PathPhase::closed) {
            return false;
        }
        m_pathPhase = PathPhase::none;
        return true;
    }
};
