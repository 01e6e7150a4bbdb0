#pragma once
// Windows 3.x metafiles (with or without the placeable header) turned into enhanced metafiles in
// the same logical units, on a fixed screen as reference device: 1920 x 1440 pixels on 508 x 381
// mm. WMF object slot k becomes handle k + 1. The picture's frame is 1000 x 1000 (0.01 mm), or
// the placeable box at its units per inch; the mapping is MM_ANISOTROPIC from a window of the
// placeable box (or 1000 x 1000) onto the bounds, until the file's own window records.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct CConvertedWmf {
    std::vector<uint8_t> emf;
    int32_t nUnitsPerInch = 0; // of a placeable file, else 0
};

// Nothing for bytes that are no Windows metafile, or one whose records run past its end.
std::optional<CConvertedWmf> ConvertWmfToEmf(std::string_view bytes);
