#pragma once
// The tool modes of the document, the state of the view's tools and the events the view hands
// them.

#include <cstdint>

enum ToolMode : int32_t {
    tmSelect = 0,
    tmEditPoint = 1,
    tmLine = 2,
    tmPolyline = 3,
    tmRectangle = 4,
    tmPolygon = 5,
    tmCircle = 6,
    tmArc = 7,
    tmEllipse = 8,
    tmText = 9,
    tmImage = 10,
    tmSpline = 11,
    tmClosedSpline = 12,
    tmRoundRect = 13,
    tmMetafile = 14,
    tmTemplate = 15,
    tmCutText = 16,
    tmShape = 17,
    tmTracedOutlines = 18,
};

enum class ToolState : int { idle = 0, creating = 1, selected = 2 };

enum ToolEvent : int {
    teEscape = -1,
    teMove = 0,
    tePress = 1,
    teDoubleClick = 2,
    teEnter = 3,
    teAbandon = 4,
};
