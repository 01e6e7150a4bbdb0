#pragma once
// The ids of the editing view's selection and edit commands, for the view that runs them and the
// main frame's menus that show them.

#include <cstdint>

inline constexpr uint32_t ID_EDIT_UNDO = 57643;
inline constexpr uint32_t ID_EDIT_REDO = 57644;
inline constexpr uint32_t ID_EDIT_DELETE = 40400;
inline constexpr uint32_t ID_EDIT_CUT = 57635;
inline constexpr uint32_t ID_EDIT_COPY = 57634;
inline constexpr uint32_t ID_EDIT_PASTE = 57637;
inline constexpr uint32_t ID_EDIT_BRING_TO_FRONT = 40403;
inline constexpr uint32_t ID_EDIT_SEND_TO_BACK = 40404;
inline constexpr uint32_t ID_EDIT_GROUP = 40405;
inline constexpr uint32_t ID_EDIT_UNGROUP = 40406;
inline constexpr uint32_t ID_EDIT_MIRROR_HORIZONTAL = 40401;
inline constexpr uint32_t ID_EDIT_MIRROR_VERTICAL = 40402;
inline constexpr uint32_t ID_EDIT_CLIP_IMAGE = 40411;
inline constexpr uint32_t ID_EDIT_ADD_ANCHOR = 40415;
inline constexpr uint32_t ID_EDIT_DELETE_ANCHOR = 40416;
inline constexpr uint32_t ID_EDIT_CANCEL = 40417;
inline constexpr uint32_t ID_DRAW_SELECT = 40800;
inline constexpr uint32_t ID_DRAW_EDIT_POINT = 40801;

inline constexpr uint32_t ID_VIEW_FIT = 40600;
inline constexpr uint32_t ID_VIEW_ZOOM_IN = 40601;
inline constexpr uint32_t ID_VIEW_ZOOM_OUT = 40602;
inline constexpr uint32_t ID_VIEW_HAND = 40603;
inline constexpr uint32_t ID_VIEW_REDRAW = 40613;
inline constexpr uint32_t ID_VIEW_REG_MARKS = 40608;
inline constexpr uint32_t ID_VIEW_PRINT_AREA = 40609;
inline constexpr uint32_t ID_VIEW_CUT_AREA = 40610;
inline constexpr uint32_t ID_VIEW_GRID = 40611;
inline constexpr uint32_t ID_VIEW_SNAP = 40612;
inline constexpr uint32_t ID_VIEW_MESH = 42402;
inline constexpr uint32_t ID_CONTROLLER_VIEW = 41300;
inline constexpr uint32_t ID_EXPORT_METAFILE = 41006;

// The context menus of the editing view: the general one, and those of point editing on a segment
// and on a node.
inline constexpr uint32_t IDR_CONTEXT_MENU = 112;
inline constexpr uint32_t IDR_ADD_ANCHOR_MENU = 114;
inline constexpr uint32_t IDR_DELETE_ANCHOR_MENU = 115;
