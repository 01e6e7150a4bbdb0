#pragma once

#include "common/RectD.h"

class CDrawPage;

// The box of the objects that are cut (output flag set, not deleted), in page-positive millimetres:
// moved by the page extents' negative minima. All zeros, unmoved, when no object is cut.
CRectD GetOutputBounds(const CDrawPage& page);
