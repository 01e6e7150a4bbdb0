#pragma once
// The carrier sheet of the small cutters round the document's page and the direction it is loaded
// in: corner brackets and wedges at the loading edge, an arrow pointing away from the sheet and,
// with the mesh on, the sheet's outline and a dashed grid. All in device units.

#include <cstdint>

class CDeviceContext;

inline constexpr uint32_t kMediaDirectionMarkColor = 0xC8789B;

// The models whose sheet the mark is shown for, when the document uses the carrier sheet.
inline bool ShowsMediaDirectionMark(int nModel) {
    return (nModel >= 101 && nModel <= 106) || nModel == 202 || nModel == 204 || nModel == 205;
}

// The page rectangle in device units, y growing downward; the picture hangs from its left and
// bottom values. dScale is device units per millimetre. The context's state is kept.
void DrawMediaDirectionMark(CDeviceContext& dc, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom,
                            bool bLandscape, double dScale, int nModel, bool bShowMesh);
