/*
 * Exchanges the tile's width and height in the settings, in place.
 */
#include "output/TileSize.h"

#include "output/OutputSettings.h"

#include <utility>

void SwapTileSize(COutputSettings& settings) {
    std::swap(settings.m_nTileWidth, settings.m_nTileHeight);
}
