/*
 * Keeps the table that pairs each length unit with its name's string id, and searches it by unit.
 */
#include "output/LengthUnits.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<LengthUnitRow, 2> kUnits{{{1012, 0}, {1013, 1}}};

} // namespace

std::span<const LengthUnitRow> GetLengthUnitTable() {
    return kUnits;
}

int GetUnitNameId(int nUnit) {
    const auto it = std::find_if(kUnits.begin(), kUnits.end(),
                                 [nUnit](const LengthUnitRow& row) { return row.nUnit == nUnit; });
    // Unit 1 gives 1013; unit 2 gives -1.
    return it == kUnits.end() ? -1 : it->nNameId;
}
