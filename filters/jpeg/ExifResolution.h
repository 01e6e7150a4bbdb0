#pragma once
// The resolution that an Exif block (the TIFF structure after "Exif" and two zero bytes) gives: the
// first directory's XResolution in dots per inch, 0 without it.

#include <cstddef>
#include <cstdint>

// 103 (raised) for a block whose structure or offsets reach outside it.
int32_t ExifResolution(const uint8_t* pBlock, size_t nBytes);
