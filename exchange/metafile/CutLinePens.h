#pragma once
// The pens that mark cut lines in a picture made for cutting: nearly white colours of exact
// widths that ordinary drawings do not use. A row's line kind goes with the lines it yields into
// the document's colour rows.

#include "exchange/metafile/MetaPen.h"

#include <array>
#include <cstdint>

class CMetaFileDC;

struct CCutLinePen {
    int32_t nLineKind = 0;
    int32_t nStyle = 5; // PS_NULL: the row is not used
    uint32_t crColor = 0xFFFFFFFF;
    int32_t nColorTolerance = -1;
    double dWidth = -1.0; // points
    double dWidthTolerance = -1.0;

    bool IsUsed() const { return nStyle != 5; }
};

// Rows 0-3: "Solid Cut Line:", "Dashed Line:", "Reservation 1 Line:", "Reservation 2 Line:"; rows
// 4-7 are not used.
const std::array<CCutLinePen, 8>& CutLinePens();

// The row's criteria for the picture: its widths in points scaled with the picture's resolution
// (of a placeable file, else of its reference device) into millimetres.
CMetaPenCriteria CutLinePenCriteria(const CCutLinePen& pen, const CMetaFileDC& metaFile);
