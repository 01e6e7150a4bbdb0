#pragma once
// The ids of mark's commands, bar controls, status panes and resources.

#include "platform/qt/CommandIds.h"

#include <cstdint>

namespace mark {

// Resources.
inline constexpr uint32_t IDR_MAINFRAME = 128; // menu, accelerators, document template
inline constexpr uint32_t IDD_IMAGEBAR = 130;
inline constexpr uint32_t IDR_EDITBAR = 133;
inline constexpr uint32_t IDD_BRUSHSIZE = 134;
inline constexpr uint32_t IDD_ENV_ETC = 139;
inline constexpr uint32_t IDD_ABOUTBOX = 100;
inline constexpr uint32_t IDC_DELETE_CURSOR = 131;
inline constexpr uint32_t IDC_ADD_CURSOR = 132;
inline constexpr uint32_t IDC_POINT_CURSOR = 133;
inline constexpr uint32_t IDC_ZOOM_CURSOR = 134;
inline constexpr uint32_t IDC_LINE_CURVE_CURSOR = 137;
inline constexpr uint32_t IDC_FILL_CURSOR = 138;

// Commands of the menu and the edit tool bar.
inline constexpr uint32_t ID_TWAIN_ACQUIRE = 32772;
inline constexpr uint32_t ID_TWAIN_SELECT = 32774;
inline constexpr uint32_t ID_LOAD_IMAGE = 32775;
inline constexpr uint32_t ID_SAVE_DATA = 32777;
inline constexpr uint32_t ID_ZOOM_FIRST = 32778; // 25 % ... 800 %, in the order of kZoomSteps
inline constexpr uint32_t ID_ZOOM_LAST = 32787;
inline constexpr uint32_t ID_ZOOM_FIT = 32788;
inline constexpr uint32_t ID_VIEW_IMAGEBAR = 32789;
inline constexpr uint32_t ID_INSERT_AND_EXIT = 32790;
inline constexpr uint32_t ID_BRUSH = 32795;
inline constexpr uint32_t ID_OUTLINE_EDIT = 32796;
inline constexpr uint32_t ID_FILL = 32797;
inline constexpr uint32_t ID_VIEW_EDITBAR = 32798;
inline constexpr uint32_t ID_BRUSH_SMALL = 32799; // ... 32802, the four brushes
inline constexpr uint32_t ID_BRUSH_LARGE = 32802;
inline constexpr uint32_t ID_LOAD_DATA = 32803;
inline constexpr uint32_t ID_SETTINGS = 32804;
inline constexpr uint32_t ID_ZOOM_TOOL = 32806;
inline constexpr uint32_t ID_POINT_DRAWING = 32807;
inline constexpr uint32_t ID_NOTHING = 32956;
inline constexpr uint32_t ID_EDIT_UNDO = 57643;
inline constexpr uint32_t ID_EDIT_REDO = 57644;
using ::ID_APP_EXIT; // the framework's
inline constexpr uint32_t ID_HELP_FINDER = 57667;
using ::ID_VIEW_STATUS_BAR; // the framework's

// Status panes.
inline constexpr uint32_t ID_INDICATOR_CAPS = 59137;
inline constexpr uint32_t ID_INDICATOR_NUM = 59138;
inline constexpr uint32_t ID_INDICATOR_SCRL = 59139;
inline constexpr uint32_t ID_INDICATOR_MOUSE = 59143;

// Controls of the image bar; those that are also commands run along the frame's route.
inline constexpr uint32_t IDC_CONVERT = 1030;
inline constexpr uint32_t IDC_EDIT_IMAGE = 1031;
inline constexpr uint32_t IDC_THRESHOLD = 1003;
inline constexpr uint32_t IDC_THRESHOLD_CAPTION = 1023;
inline constexpr uint32_t IDC_THRESHOLD_TEXT = 1004;
inline constexpr uint32_t IDC_THICKNESS = 1006;
inline constexpr uint32_t IDC_THICKNESS_CAPTION = 1024;
inline constexpr uint32_t IDC_THICKNESS_TEXT = 1011;
inline constexpr uint32_t IDC_OUTER_ONLY = 1012;
inline constexpr uint32_t IDC_UPDATE = 1025;
inline constexpr uint32_t IDC_BACKGROUND = 1007;
inline constexpr uint32_t IDC_DELETE_BREAK = 1008;
inline constexpr uint32_t IDC_ADD_BREAK = 1009;
inline constexpr uint32_t IDC_LINE_CURVE = 1010;

} // namespace mark
