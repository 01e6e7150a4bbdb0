#pragma once
// What the next click of a drawing tool does, for the status bar: one text per tool and step.

#include <cstdint>

// The string id of the hint; 0 for a mode without one. nClicks counts the points fixed after the
// first one while a figure is under construction.
uint32_t ToolHintId(int32_t nMode, bool bCreating, int32_t nClicks);
