#pragma once
// Turning a walked path into a clean outline: every piece pointing along the walk, straight runs merged.

#include "welding/WeldLoop.h"

// Erases each line whose ends are the same point, joining its neighbours at its end point first.
void RemoveZeroLengthLines(WeldLoop& loop);

// Reverses pieces so that each ends where the next starts; false when they do not chain.
bool OrientLoop(WeldLoop& loop);

// Folds each run of parallel neighbours into its first element (outlines of 4 or more elements only).
void MergeStraightRuns(WeldLoop& loop);
