/*
 * Serves a constant table of the four output angles with their name ids; the lookup compares
 * angles exactly, so 360 or -90 gives -1.
 */
#include "output/OutputRotations.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<OutputRotationRow, 4> kRotations{{{1008, 0}, {1009, 90}, {1010, 180}, {1011, 270}}};

} // namespace

std::span<const OutputRotationRow> GetOutputRotationTable() {
    return kRotations;
}

int GetRotationNameId(int nDegrees) {
    const auto it =
        std::find_if(kRotations.begin(), kRotations.end(),
                     [nDegrees](const OutputRotationRow& row) { return row.nDegrees == nDegrees; });
    return it == kRotations.end() ? -1 : it->nNameId;
}
