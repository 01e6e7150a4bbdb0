#pragma once
// Walks a TIFF file's chain of directories to the requested page. Reduced-resolution directories are
// not pages, unless every directory is one; a PageNumber tag must agree with the directory's place.

#include "filters/PIXFTIF/TiffFile.h"

#include <cstdint>

struct TiffPageLocation {
    uint64_t nDirectory = 0; // offset of the selected directory
    uint16_t nPageCount = 0;
};

// 130 for a page beyond the last, 103 for a chain that loops or selects nothing.
TiffPageLocation FindTiffPage(const CTiffFile& file, uint16_t nPage);
