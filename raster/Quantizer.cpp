/*
 * Defaults for builders without a table, remap or colour map: null, with any count set to 0.
 */
#include "raster/Quantizer.h"

std::unique_ptr<std::vector<int32_t>> CQuantizer::GetTable(int32_t& nCount) {
    nCount = 0;
    return nullptr;
}

std::unique_ptr<std::vector<int32_t>> CQuantizer::GetRemap(int32_t& nCount) {
    nCount = 0;
    return nullptr;
}

std::unique_ptr<CColorLookup> CQuantizer::CreateColorMap() {
    return nullptr;
}
