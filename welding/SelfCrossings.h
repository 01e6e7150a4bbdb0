#pragma once
// Cutting a moved outline where it crosses or touches itself, removing the pieces whose outside is already
// covered, and regrouping the rest into closed groups of segments.

#include "welding/WeldLoop.h"

#include <vector>

// Appends to the output either the moved outline itself or the outlines that replace it.
void CleanSelfCrossings(WeldLoop moved, std::vector<WeldLoop>& output);
