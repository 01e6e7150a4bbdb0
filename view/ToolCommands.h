#pragma once
// The commands that choose a drawing tool: their ids, modes and menu texts, for the view that
// runs them and the main frame's Draw menu that shows them.

#include "view/ToolEvents.h"

#include <array>
#include <cstdint>

inline constexpr uint32_t ID_DRAW_LINE = 40803;
inline constexpr uint32_t ID_DRAW_POLYLINE = 40804;
inline constexpr uint32_t ID_DRAW_RECTANGLE = 40805;
inline constexpr uint32_t ID_DRAW_POLYGON = 40806;
inline constexpr uint32_t ID_DRAW_SPLINE = 40807;
inline constexpr uint32_t ID_DRAW_CLOSED_SPLINE = 40808;
inline constexpr uint32_t ID_DRAW_ARC = 40809;
inline constexpr uint32_t ID_DRAW_CIRCLE = 40810;
inline constexpr uint32_t ID_DRAW_ELLIPSE = 40811;
inline constexpr uint32_t ID_DRAW_ROUNDRECT = 40812;
inline constexpr uint32_t ID_DRAW_TEXT = 40802;
inline constexpr uint32_t ID_DRAW_PRINT_TEXT = 40815;
inline constexpr uint32_t ID_DRAW_CUT_TEXT = 40816;
inline constexpr uint32_t ID_INSERT_TEXT = 41009;

struct CToolCommand {
    uint32_t m_nID;
    ToolMode m_nMode;
    const char* m_pszMenuText;
};

// In the order of the Draw menu.
inline constexpr std::array<CToolCommand, 10> kToolCommands{{
    {ID_DRAW_LINE, tmLine, "&Line"},
    {ID_DRAW_POLYLINE, tmPolyline, "&Polyline"},
    {ID_DRAW_RECTANGLE, tmRectangle, "&Rectangle"},
    {ID_DRAW_POLYGON, tmPolygon, "Poly&gon"},
    {ID_DRAW_CIRCLE, tmCircle, "&Circle"},
    {ID_DRAW_ARC, tmArc, "&Arc"},
    {ID_DRAW_ELLIPSE, tmEllipse, "&Ellipse"},
    {ID_DRAW_SPLINE, tmSpline, "Spl&ine"},
    {ID_DRAW_CLOSED_SPLINE, tmClosedSpline, "Cl&osed Spline"},
    {ID_DRAW_ROUNDRECT, tmRoundRect, "Ro&unded Rect."},
}};

// The text tools, which ask for their text at once; in the order of the Draw menu, which leaves out
// the last, a tool bar's button.
inline constexpr std::array<CToolCommand, 4> kTextToolCommands{{
    {ID_DRAW_TEXT, tmText, "&Text..."},
    {ID_DRAW_PRINT_TEXT, tmText, "Print Text..."},
    {ID_DRAW_CUT_TEXT, tmCutText, "Cut Text..."},
    {ID_INSERT_TEXT, tmCutText, "Insert Text\nText"},
}};
