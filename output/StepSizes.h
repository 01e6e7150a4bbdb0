#pragma once
// The plotter step sizes that the step-size option offers, in millimetre and in inch units.

#include <cstdint>
#include <span>

struct StepSizeRow {
    int32_t nNameId;
    int32_t nStepIndex;
    int32_t nUnit;     // 0 millimetres, 1 inches
    int32_t nStepSize; // micrometres
};

std::span<const StepSizeRow> GetStepSizeTable();

// Step size in micrometres, or -1 for an unknown pair.
int GetStepSizeValue(int nStepIndex, int nUnit);
// String id of the step size's name, or -1 for an unknown pair.
int GetStepSizeNameId(int nStepIndex, int nUnit);
