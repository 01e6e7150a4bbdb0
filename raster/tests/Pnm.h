#pragma once
// Pixel grids as PNM files (P5 grey, P6 colour), so that ImageMagick can make and judge images.

#include "raster/tests/ImagePixels.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// Colour pixels are 0x00RRGGBB values, written red first.
inline void WritePnm(const std::string& strPath, const CPixelGrid& grid, bool bColour) {
    std::ofstream out(strPath, std::ios::binary);
    out << (bColour ? "P6\n" : "P5\n") << grid.nWidth << ' ' << grid.nHeight << "\n255\n";
    for (uint32_t p : grid.pixels) {
        if (bColour)
            out.put(char(p >> 16)).put(char(p >> 8)).put(char(p));
        else
            out.put(char(p));
    }
}

// A P5 or P6 file with a maxval of 255 and no comments; an empty grid for anything else.
inline CPixelGrid ReadPnm(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::string strMagic;
    int nMax = 0;
    CPixelGrid grid;
    in >> strMagic >> grid.nWidth >> grid.nHeight >> nMax;
    in.get();
    if ((strMagic != "P5" && strMagic != "P6") || nMax != 255)
        return {};
    const bool bColour = strMagic == "P6";
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t nPixel = bColour ? 3 : 1;
    if (bytes.size() < size_t(grid.nWidth) * size_t(grid.nHeight) * nPixel)
        return {};
    for (size_t i = 0; i < size_t(grid.nWidth) * size_t(grid.nHeight); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + i * nPixel);
        grid.pixels.push_back(bColour ? uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2] : p[0]);
    }
    return grid;
}
