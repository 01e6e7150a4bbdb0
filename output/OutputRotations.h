#pragma once
// The output rotations that the output settings offer.

#include <cstdint>
#include <span>

struct OutputRotationRow {
    int32_t nNameId;
    int32_t nDegrees;
};

std::span<const OutputRotationRow> GetOutputRotationTable();

// String id of the rotation's name, or -1 for an angle without a row.
int GetRotationNameId(int nDegrees);
