#pragma once
// The shear rotator of 24-bit pixels (blue, green, red); smooth mode samples each channel.

#include "raster/ShearRotatorBase.h"

class CShearRotator24 : public CShearRotatorBase {
public:
    CShearRotator24() : CShearRotatorBase(3, 3) {}
};
