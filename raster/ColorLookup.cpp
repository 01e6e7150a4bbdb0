/*
 * Drops each channel's lowest bit, so 200 and 201 read the same entry.
 */
#include "raster/ColorLookup.h"

#include "raster/ColorCell.h"

int32_t CHistogramColorMap::MapRGB(int r, int g, int b) const {
    return m_table7[size_t(CellOf(r, g, b))];
}
