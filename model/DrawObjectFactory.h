#pragma once

#include "model/DrawObject.h"

#include <cstdint>
#include <memory>

// A new empty object of the stored type code, or none for a code that the reader does not take
// (among them placement frames and trace results, which are never stored).
std::unique_ptr<CDrawObject> CreateDrawObject(int32_t nType);
