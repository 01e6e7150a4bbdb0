#pragma once
// The extra cuts of an output page: the weed border around a placement and the lines where a tile
// meets its neighbours. Both are drawn 0.1 mm inside the upper and right edges of their rectangle.

#include <cstdint>

class CDrawPage;
class CPathList;
struct CRectD;

// Appends a closed rectangle polyline, marked for output, in that colour; false when memory runs out.
bool AddBorderRect(CDrawPage& page, const CRectD& rect, int32_t nColorIndex);

// The tile's position in its layout: column and row counted from 0, and the layout's counts.
struct CTilePosition {
    int nColumn = 0;
    int nRow = 0;
    int nColumns = 1;
    int nRows = 1;
};

// Appends a line, marked for output, in that colour, for each side of the rectangle where the tile
// meets a neighbour (sides shorter than 1 mm are left out), and their cut order in the order
// added to the path list.
void AddTileBorderLines(CPathList& list, CDrawPage& page, const CRectD& rect, int32_t nColorIndex,
                        const CTilePosition& tile);
