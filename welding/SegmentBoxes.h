#pragma once
// The boxes and grid cell sizes by which the weld indexes its segments and their end points.

#include "welding/CellIndex.h"
#include "welding/WeldSegment.h"

#include <vector>

CellBox BoxOfSegment(const WeldSegment& s, double margin);
CellBox BoxAroundPoint(WeldPoint p, double margin);
// About one segment per cell: the mean extent of the finite segments.
double SegmentCellSize(const std::vector<WeldSegment>& segments);
// The index of the segments' end points: every segment has an entry at its start and one at its end.
CCellIndex IndexEndPoints(const std::vector<WeldSegment>& segments);
