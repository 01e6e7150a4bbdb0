#pragma once
// The painted page of a scrolling view, kept in square tiles of the document's device pixels: a
// scroll or a repaint of what was painted before copies tiles, and only tiles never painted, or
// painted before a change, are drawn anew. The least recently shown tiles go first.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class QPainter;

namespace mark {

class CPageCache {
public:
    static constexpr int kTileSize = 256;

    // Draws one tile: the image covers the rectangle given in the document's device pixels.
    using TilePainter = std::function<void(QImage& tile, const QRect& rcTile)>;

    // Everything is drawn again at the next paint.
    void Invalidate();
    // The tiles that meet the part of the document (device pixels) are drawn again.
    void Invalidate(const QRect& rcDocument);
    // Shows the part of the document (device pixels) at the painter's origin.
    void Paint(QPainter& painter, const QRect& rcVisible, const TilePainter& paintTile);

    size_t TileCount() const { return m_tiles.size(); }

private:
    struct CTile {
        QImage m_image;
        uint64_t m_nLastUse = 0;
    };
    void DropOldest(size_t nKeep);

    std::map<std::pair<int64_t, int64_t>, CTile> m_tiles;
    uint64_t m_nClock = 0;
};

} // namespace mark
