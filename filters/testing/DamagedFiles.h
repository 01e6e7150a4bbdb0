#pragma once
// Repeatable damage for the plug-ins' fuzz tests: a quarter of the copies are cut short, the others get
// one to four random bytes, half of them within the first nHeaderBytes when that is not 0.

#include "filters/testing/FilterTestFiles.h"

#include <algorithm>
#include <random>

inline Bytes DamagedCopy(const Bytes& sound, std::mt19937& random, size_t nHeaderBytes = 0) {
    Bytes file = sound;
    if (random() % 4 == 0) {
        file.resize(random() % file.size());
        return file;
    }
    const unsigned nChanges = 1 + random() % 4;
    for (unsigned i = 0; i < nChanges; ++i) {
        const bool bInHeader = nHeaderBytes != 0 && random() % 2 == 0;
        const size_t nAt =
            bInHeader ? random() % std::min(file.size(), nHeaderBytes) : random() % file.size();
        file[nAt] = static_cast<uint8_t>(random());
    }
    return file;
}
