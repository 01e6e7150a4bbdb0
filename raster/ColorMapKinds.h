#pragma once
// The ten inverse maps that the palette analyser chooses from, one per structure it recognises.

#include "raster/ColorMap.h"

#include <cstddef>

// General palettes and those of fewer than 16 colours: the 7-bit table.
class CColorMap777 : public CColorMap {
public:
    CColorMap777() : CColorMap(needTable7) {}
    int32_t MapRGB(int r, int g, int b) const override { return Table7At(r, g, b); }
};

// The 6 x 6 x 6 cube.
class CColorMap666 : public CColorMap {
public:
    CColorMap666() : CColorMap(needLevels | needIndex) {}
    int32_t MapRGB(int r, int g, int b) const override { return CubeEntry(r, g, b); }
};

// The cube with outliers.
class CColorMapNearest : public CColorMap {
public:
    CColorMapNearest() : CColorMap(needPalette | needTable7 | needLevels | needIndex) {}
    int32_t MapRGB(int r, int g, int b) const override {
        return Nearer(Table7At(r, g, b), CubeEntry(r, g, b), r, g, b);
    }
};

// A grey ramp, by luminance.
class CColorMapGray : public CColorMap {
public:
    CColorMapGray() : CColorMap(needIndex) {}
    int32_t MapRGB(int r, int g, int b) const override {
        return m_indexTable[size_t((77 * r + 151 * g + 28 * b + 128) >> 8)];
    }
};

// A grey ramp with outliers; its luminance rounds with 127.
class CColorMapNearest2 : public CColorMap {
public:
    CColorMapNearest2() : CColorMap(needPalette | needTable7 | needIndex) {}
    int32_t MapRGB(int r, int g, int b) const override {
        return Nearer(Table7At(r, g, b), m_indexTable[size_t((77 * r + 151 * g + 28 * b + 127) >> 8)], r, g,
                      b);
    }
};

// A line: two channels at their peaks, the third indexes plane table 0.
class CColorMapMixed1 : public CColorMap {
public:
    CColorMapMixed1() : CColorMap(needPlanes) {}
    int32_t MapRGB(int r, int g, int b) const override { return Plane0Line(r, g, b); }
};

class CColorMapMixed2 : public CColorMap {
public:
    CColorMapMixed2() : CColorMap(needPalette | needTable7 | needPlanes) {}
    int32_t MapRGB(int r, int g, int b) const override {
        return Nearer(Table7At(r, g, b), Plane0Line(r, g, b), r, g, b);
    }
};

// A plane: one channel at its peak, the other two index plane table 0.
class CColorMapMixed3 : public CColorMap {
public:
    CColorMapMixed3() : CColorMap(needPlanes) {}
    int32_t MapRGB(int r, int g, int b) const override { return Plane0Plane(r, g, b); }
};

class CColorMapMixed4 : public CColorMap {
public:
    CColorMapMixed4() : CColorMap(needPalette | needTable7 | needPlanes) {}
    int32_t MapRGB(int r, int g, int b) const override {
        return Nearer(Table7At(r, g, b), Plane0Plane(r, g, b), r, g, b);
    }
};

// Two structures, each read through its descriptor; without outliers the 7-bit table is skipped.
class CColorMapMixed5 : public CColorMap {
public:
    CColorMapMixed5() : CColorMap(needPalette | needTable7 | needPlanes) {}
    int32_t MapRGB(int r, int g, int b) const override;
};
