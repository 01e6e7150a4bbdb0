// The contour walk: every boundary of the black pixels as a closed chain of pixels.

#include "tracer/Dib.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// Anything but background counts as black for the walk, so pixels already visited can be crossed
// again by a later contour.
enum MaskValue : uint8_t { background = 0, unvisited = 1, isolated = 2, onContour = 3 };

// Offsets in DIB rows (+1 is the next row up); a higher index turns clockwise in the picture.
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
// Index 0 is right, 2 down, 4 left and 6 up in the picture; adding 4 modulo 8 reverses a
// direction.
constexpr int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Works directly on the caller's point list and count. A count of -1 means that the limit was
// reached.
struct CWalk {
    std::vector<uint8_t>& mask;
    int32_t nWidth;
    std::vector<CContourPoint>& points;
    int32_t& nCount;
    int32_t nLimit;

    // There is no range check: the background frame left around the mask keeps the walk and its
    // neighbour tests inside.
    uint8_t& At(int32_t x, int32_t y) { return mask[static_cast<size_t>(y) * nWidth + x]; }

    bool Append(CContourPoint pt) {
        if (nCount >= nLimit) {
            nCount = -1;
            return false;
        }
        // Old entries are overwritten before the list grows, so nCount, not the vector's size,
        // tells how many points are valid.
        if (static_cast<size_t>(nCount) < points.size())
            points[static_cast<size_t>(nCount)] = pt;
        else
            points.push_back(pt);
        ++nCount;
        return true;
    }

    // Follows one boundary from a pixel whose neighbour in nStartDir is background. The start
    // pixel is listed again at the end, before the terminator: a bar of two pixels A and B gives
    // A, B, A, terminator. A lone pixel is only marked and adds no points.
    void TraceLoop(int32_t x, int32_t y, int nStartDir) {
        bool bAnyNeighbour = false;
        for (int d = 0; d < 8; ++d)
            bAnyNeighbour = bAnyNeighbour || At(x + kDx[d], y + kDy[d]) != background;
        if (!bAnyNeighbour) {
            At(x, y) = isolated;
            return;
        }
        const int32_t x0 = x, y0 = y;
        int g = (nStartDir + 4) & 7;
        int nFirstDir = -1;
        for (;;) {
            if (!Append({x, y}))
                return;
            At(x, y) = onContour;
            // Looks back to where the walk came from, then searches clockwise from the next
            // direction. After a step right (0), back is 4 and the search starts at 5. The search
            // ends because a neighbour is known to exist.
            g = (g + 4) & 7;
            do
                g = (g + 1) & 7;
            while (At(x + kDx[g], y + kDy[g]) == background);
            const bool bFirstStep = nFirstDir < 0;
            if (bFirstStep)
                nFirstDir = g;
            if (nCount >= nLimit) {
                nCount = -1;
                return;
            }
            // The pixel alone is not enough, because thin shapes pass through the start more than
            // once; the loop is closed only when it would also leave in the first direction again.
            if (!bFirstStep && x == x0 && y == y0 && g == nFirstDir) {
                Append(CContourPoint::Terminator());
                return;
            }
            x += kDx[g];
            y += kDy[g];
        }
    }
};

} // namespace

// Points are added from the incoming nCount on. False means no boundary was found, the depth is
// not handled, memory ran out or the limit was reached; only the last sets nCount to -1.
bool CDIB::TraceContours(std::vector<CContourPoint>& points, int32_t& nCount, int32_t nLimit) const {
    if (m_block.empty() || (m_nBitCount != 1 && m_nBitCount != 8 && m_nBitCount != 24))
        return false;
    std::vector<uint8_t> mask;
    try {
        mask.assign(static_cast<size_t>(m_nWidth) * m_nHeight, background);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Which colour-table entries are black, looked up once instead of per pixel.
    std::array<uint8_t, 256> blackEntry{};
    for (int32_t i = 0; i < std::min(PaletteSize(), 256); ++i)
        blackEntry[static_cast<size_t>(i)] = Table()[4 * i + 2] == 0 ? unvisited : background;
    // The outermost rows and columns stay background, so black pixels there are not traced.
    for (int32_t y = 1; y + 1 < m_nHeight; ++y) {
        const uint8_t* pRow = Row(y);
        uint8_t* pMask = mask.data() + static_cast<size_t>(y) * m_nWidth;
        for (int32_t x = 1; x + 1 < m_nWidth; ++x) {
            switch (m_nBitCount) {
            case 1:
                pMask[x] = blackEntry[(pRow[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 8:
                pMask[x] = blackEntry[pRow[x]];
                break;
            default:
                pMask[x] = pRow[3 * static_cast<size_t>(x)] == 0 ? unvisited : background;
                break;
            }
        }
    }
    CWalk walk{mask, m_nWidth, points, nCount, nLimit};
    bool bFound = false;
    for (int32_t y = 1; y + 1 < m_nHeight && nCount != -1; ++y) {
        for (int32_t x = 1; x + 1 < m_nWidth; ++x) {
            if (walk.At(x, y) != unvisited)
                continue;
            // A walk starts only where one of the four direct neighbours is background, and that
            // side gives the direction from which the search begins.
            const bool bUp = walk.At(x, y + 1) == background;
            const bool bLeft = walk.At(x - 1, y) == background;
            const bool bDown = walk.At(x, y - 1) == background;
            const bool bRight = walk.At(x + 1, y) == background;
            if (!bUp && !bLeft && !bDown && !bRight)
                continue;
            bFound = true;
            walk.TraceLoop(x, y, bUp ? 6 : bLeft ? 4 : bDown ? 2 : 0);
            if (nCount >= nLimit)
                nCount = -1;
            if (nCount == -1)
                return false;
        }
    }
    return bFound;
}
