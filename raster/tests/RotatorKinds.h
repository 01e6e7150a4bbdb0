/*
 * Gives tests one enum from which to get the pixel size and a new rotator, held by the common base
 * class.
 */
#pragma once
// The four shear rotators by the pixel kind they turn.

#include "raster/ShearRotator24.h"
#include "raster/ShearRotator8.h"

#include <memory>

// The values run from 0 to 3 without gaps, since ShearRotatorPropertyTest.cpp casts nCase % 4 to
// this type.
enum RotatorKind { kindMono, kindGrey, kindColour, kindPalette };

inline int BitsOfKind(RotatorKind kind) {
    return kind == kindMono ? 1 : kind == kindColour ? 24 : 8;
}

inline std::unique_ptr<CShearRotator> NewRotator(RotatorKind kind) {
    switch (kind) {
    case kindMono:
        return std::make_unique<CShearRotator>();
    case kindGrey:
        return std::make_unique<CShearRotatorBase>();
    case kindColour:
        return std::make_unique<CShearRotator24>();
    default:
        return std::make_unique<CShearRotator8>();
    }
}
