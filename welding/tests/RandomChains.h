#pragma once
// Random pieces for the tests of relating and thinning them.

#include "welding/WeldSegment.h"

#include <limits>
#include <random>
#include <vector>

// Chains of pieces on a coarse lattice, each starting where the one before it ends, as a split leaves them:
// some chains restart elsewhere, some ends are moved by less than the tolerance or are a zero of the other
// sign, a few are not finite, and a few pieces are arcs, which touch nothing.
inline std::vector<WeldSegment> RandomChains(std::mt19937& random, size_t pieceCount) {
    const auto lattice = [&] {
        const double value = static_cast<double>(random() % 5);
        if (value == 0.0 && random() % 2 == 0) {
            return -0.0;
        }
        if (random() % 40 == 0) {
            return random() % 2 == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
        }
        return random() % 6 == 0 ? value + 0.4 * kWeldTolerance : value;
    };
    std::vector<WeldSegment> pieces;
    WeldPoint at{lattice(), lattice()};
    for (size_t k = 0; k < pieceCount; ++k) {
        if (random() % 5 == 0) {
            at = {lattice(), lattice()};
        }
        const WeldPoint next{lattice(), lattice()};
        pieces.push_back(WeldSegment::Line(at, next));
        if (random() % 20 == 0) {
            pieces.back().kind = kWeldKindArc;
        }
        at = next;
    }
    return pieces;
}
