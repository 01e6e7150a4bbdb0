/*
 * Paints a visible rectangle by walking the grid of tiles it touches, drawing the absent ones
 * through the caller's function and copying them all to the painter. Invalidation simply erases
 * tiles, so the next paint finds them missing and draws them again. Each paint advances a clock
 * and stamps the tiles it shows; DropOldest then uses the stamps to trim the map.
 */
#include "tracer/window/PageCache.h"

#include <QPainter>
#include <algorithm>
#include <iterator>
#include <vector>

namespace mark {

namespace {

// A large page at 100 % (4000 pixels square) kept whole: 80 MB.
constexpr size_t kKeptTiles = 320;

// Rounds towards minus infinity, where plain division would put pixels -255 to 255 all in tile 0.
// Here -1 and -256 give -1, and -257 gives -2.
int64_t TileIndex(int64_t nPixel) {
    return nPixel >= 0 ? nPixel / CPageCache::kTileSize
                       : -((-nPixel + CPageCache::kTileSize - 1) / CPageCache::kTileSize);
}

} // namespace

void CPageCache::Invalidate() {
    m_tiles.clear();
}

void CPageCache::Invalidate(const QRect& rcDocument) {
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const QRect rcTile(static_cast<int>(it->first.first * kTileSize),
                           static_cast<int>(it->first.second * kTileSize), kTileSize, kTileSize);
        it = rcTile.intersects(rcDocument) ? m_tiles.erase(it) : std::next(it);
    }
}

void CPageCache::Paint(QPainter& painter, const QRect& rcVisible, const TilePainter& paintTile) {
    if (rcVisible.isEmpty())
        return;
    ++m_nClock;
    const int64_t nFirstX = TileIndex(rcVisible.left()), nLastX = TileIndex(rcVisible.right());
    const int64_t nFirstY = TileIndex(rcVisible.top()), nLastY = TileIndex(rcVisible.bottom());
    for (int64_t ty = nFirstY; ty <= nLastY; ++ty) {
        for (int64_t tx = nFirstX; tx <= nLastX; ++tx) {
            const QRect rcTile(static_cast<int>(tx * kTileSize), static_cast<int>(ty * kTileSize), kTileSize,
                               kTileSize);
            CTile& tile = m_tiles[{tx, ty}];
            if (tile.m_image.isNull()) {
                tile.m_image = QImage(kTileSize, kTileSize, QImage::Format_RGB32);
                // When the image cannot be allocated the entry stays null with use 0, so the next
                // paint tries again.
                if (tile.m_image.isNull())
                    continue;
                paintTile(tile.m_image, rcTile);
            }
            tile.m_nLastUse = m_nClock;
            painter.drawImage(rcTile.topLeft() - rcVisible.topLeft(), tile.m_image);
        }
    }
    // Keeping at least twice the shown tiles means a view larger than the fixed limit doesn't
    // evict what it has just painted.
    const size_t nShown = static_cast<size_t>((nLastX - nFirstX + 1) * (nLastY - nFirstY + 1));
    DropOldest(std::max(kKeptTiles, 2 * nShown));
}

void CPageCache::DropOldest(size_t nKeep) {
    if (m_tiles.size() <= nKeep)
        return;
    std::vector<uint64_t> uses;
    uses.reserve(m_tiles.size());
    for (const auto& [key, tile] : m_tiles)
        uses.push_back(tile.m_nLastUse);
    // Tiles of one paint share a stamp, so ties at the threshold all stay and more than nKeep may
    // remain: stamps 1, 1, 2, 2, 2 with nKeep 2 give threshold 2 and keep three.
    std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(m_tiles.size() - nKeep),
                     uses.end());
    const uint64_t nOldestKept = uses[m_tiles.size() - nKeep];
    std::erase_if(m_tiles, [&](const auto& entry) { return entry.second.m_nLastUse < nOldestKept; });
}

} // namespace mark
