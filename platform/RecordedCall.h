#pragma once
// One call made on a recording device context, with its arguments and the state in force once it
// has taken effect (so a SetPen record carries the new pen, a RestoreDC record the state restored).

#include "platform/DcState.h"
#include "platform/DeviceBitmap.h"
#include "platform/DeviceContext.h"
#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"
#include "platform/DeviceRegion.h"
#include "platform/TextMetrics.h"

#include <cstdint>
#include <string>
#include <vector>

struct CRecordedCall {
    enum class Op {
        setPen,
        setBrush,
        setRasterOp,
        setPolyFillMode,
        saveDC,
        restoreDC,
        moveTo,
        lineTo,
        polyline,
        polygon,
        polyBezier,
        rectangle,
        ellipse,
        arc,
        beginPath,
        endPath,
        abortPath,
        fillPath,
        strokePath,
        strokeAndFillPath,
        selectClipPath,
        intersectClipRect,
        resetClip,
        setWorldTransform,
        stretchBitmap,
        setFont,
        setTextColor,
        textOut,
        excludeClipRect,
        setMetaClip,
        setPixel,
        alphaBlendBitmap,
        closeFigure,
        flattenPath,
        widenPath,
        selectClipRegion,
        offsetClip,
        fillRegion,
        polyPolygon,
        setBkMode,
        setBkColor,
        setBrushOrigin,
        polylineTo
    };

    Op m_op = Op::moveTo;
    std::vector<CDevicePoint> m_points; // the point of MoveTo, LineTo and TextOut, the figure's
                                        // points (PolylineTo's without the current position), the
                                        // start and end of an arc
    CDeviceRect m_rect;                 // figure box, clip rectangle, bitmap destination, the text's
                                        // clip rectangle
    CDeviceRect m_rcSource;             // bitmap source
    int m_nLevel = 0;                   // the level SaveDC gave or RestoreDC was asked for
    bool m_bResult = true;              // what the call returned
    CDcState m_state;

    // TextOut and TextOutWithAdvances: the text, and whether it was clipped to m_rect; the advances
    // of TextOutWithAdvances (empty for TextOut).
    std::string m_strText;
    bool m_bClipped = false;
    std::vector<CTextAdvance> m_advances;
    // SetPixel: the colour.
    uint32_t m_crColor = 0;

    // The clip in force once the call has taken effect, in device pixels.
    CDeviceRegion m_clip;
    // SelectClipRegion and FillRegion: the rectangles; SelectClipRegion and SelectClipPath: the
    // mode; OffsetClip: the offset as m_points' one point; FillRegion: the brush.
    std::vector<CDeviceRect> m_rects;
    CDeviceContext::ClipMode m_clipMode = CDeviceContext::ClipMode::intersect;
    CBrush m_brush;
    // PolyPolygon: the point count of each polygon, whose points follow one another in m_points.
    std::vector<uint32_t> m_counts;

    // StretchBitmap: the bitmap's size, form, colour table, row order and source operation, and a copy
    // of its rows.
    int32_t m_nBitmapWidth = 0;
    int32_t m_nBitmapHeight = 0;
    CDeviceBitmap::Format m_bitmapFormat = CDeviceBitmap::Format::bgrx32;
    std::vector<uint8_t> m_bitmapBytes;
    std::vector<uint8_t> m_colorTable;
    bool m_bBottomUp = false;
    CDeviceContext::SourceOp m_sourceOp = CDeviceContext::SourceOp::copy;
    // AlphaBlendBitmap (with the bitmap fields above): the constant alpha and whether the bitmap's own
    // alpha counts.
    uint8_t m_nConstantAlpha = 0;
    bool m_bPerPixelAlpha = false;
};
