#pragma once
// The two length units of the settings: 0 millimetres, 1 inches.

#include <cstdint>
#include <span>

struct LengthUnitRow {
    int32_t nNameId;
    int32_t nUnit;
};

std::span<const LengthUnitRow> GetLengthUnitTable();

// String id of the unit's name, or -1 for an unknown unit.
int GetUnitNameId(int nUnit);
