/*
 * Sets 12.7 mm for unit 1, kDefaultSpacing for other values.
 */
#include "output/GridSpacing.h"

#include "output/GridSetting.h"

void SetDefaultSpacing(CGridSetting& grid, int nUnit) {
    grid.m_dSpacing = nUnit == 1 ? 12.7 : CGridSetting::kDefaultSpacing;
}
