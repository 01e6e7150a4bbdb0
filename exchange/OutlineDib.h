#pragma once
// The packed bitmap of a placed image that goes to the tracing program: a 40-byte header with the
// image's size and resolution, the colour table of a 1- or 8-bit image and the rows, bottom row
// first, each padded to 4 bytes.

#include <cstdint>
#include <vector>

class CImageObject;

// False, and no bitmap, for an image of another depth than 1, 8 or 24 bits or one whose rows
// cannot be read.
bool BuildOutlineDib(const CImageObject& image, std::vector<uint8_t>& dib);
