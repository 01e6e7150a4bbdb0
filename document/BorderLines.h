#pragma once
// The extra cuts of an output page: the weed border around a placement and the lines where a tile
// meets its neighbours. Both are drawn 0.1 mm inside the upper and right edges of their rectangle.

#include <cstdint>

class CDrawPage;
struct CRectD;

// Appends a closed rectangle polyline, marked for output, in that colour; false when memory runs out.
bool AddBorderRect(CDrawPage& page, const CRectD& rect, int32_t nColorIndex);
