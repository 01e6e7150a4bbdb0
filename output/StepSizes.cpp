/*
 * Looks up plotter step sizes and their name ids in one fixed table, keyed by step index and unit
 * together.
 */
#include "output/StepSizes.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<StepSizeRow, 8> kStepSizes{{
    {1000, 0, 0, 100},
    {1001, 1, 0, 50},
    {1002, 2, 0, 25},
    {1003, 3, 0, 10},
    {1004, 0, 1, 100},
    {1005, 1, 1, 50},
    {1006, 2, 1, 25},
    {1007, 3, 1, 10},
}};

// Points into the constant table, or is null for an unknown pair, which both callers turn into -1.
// Index 2 with unit 1 finds 25 micrometres and name 1006.
const StepSizeRow* FindStepSize(int nStepIndex, int nUnit) {
    const auto it = std::find_if(kStepSizes.begin(), kStepSizes.end(), [&](const StepSizeRow& row) {
        return row.nStepIndex == nStepIndex && row.nUnit == nUnit;
    });
    return it == kStepSizes.end() ? nullptr : &*it;
}

} // namespace

std::span<const StepSizeRow> GetStepSizeTable() {
    return kStepSizes;
}

int GetStepSizeValue(int nStepIndex, int nUnit) {
    const StepSizeRow* row = FindStepSize(nStepIndex, nUnit);
    return row ? row->nStepSize : -1;
}

int GetStepSizeNameId(int nStepIndex, int nUnit) {
    const StepSizeRow* row = FindStepSize(nStepIndex, nUnit);
    return row ? row->nNameId : -1;
}
