/*
 * Compares the table's candidate with one from each plane table and keeps the nearest; on a tie
 * the earlier one stays.
 */
#include "raster/ColorMapKinds.h"

int32_t CColorMapMixed5::MapRGB(int r, int g, int b) const {
    int32_t nBest = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so a plane candidate wins when
    // the table is skipped.
    int32_t nBestDistance = 50331648;
    if (!m_bSkipTable7) {
        nBest = Table7At(r, g, b);
        nBestDistance = Distance(nBest, r, g, b);
    }
    for (int i = 0; i < 2; ++i) {
        const int32_t nCandidate = PlaneAt(i, r, g, b);
        const int32_t nDistance = Distance(nCandidate, r, g, b);
        if (nDistance < nBestDistance) {
            nBest = nCandidate;
            nBestDistance = nDistance;
        }
    }
    return nBest;
}
