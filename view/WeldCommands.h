#pragma once
// The weld and offset commands of the editing view and what the Offset dialog hands them.

#include <cstdint>

inline constexpr uint32_t ID_EDIT_WELD_SHAPES = 40418;
inline constexpr uint32_t ID_EDIT_OFFSET_SHAPES = 40419;
inline constexpr uint32_t kIdsWeldFailed = 1694;

// The Offset dialog's answer on OK.
struct COffsetChoice {
    enum Direction : int32_t { dirOutside, dirInside };
    int32_t m_nDirection = dirOutside;
    double m_dValue = 0.0; // millimetres
    int32_t m_nJoin = 0;   // 0 miter, 1 bevel, 2 round
    double m_dMiterLimit = 0.0;
};
