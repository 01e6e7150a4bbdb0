/*
 * Tests a paper size against the limits of the carrier sheet and against ISO A3, whose sides come
 * from the paper table.
 */
#include "output/PaperSizeList.h"

#include "common/SettingsContext.h"

#include <stdexcept>

namespace {

constexpr int32_t kA3NameId = 901;

} // namespace

void CPaperSizeList::GetA3(double& dShort, double& dLong) const {
    for (int i = 0; i < m_table.GetCount(); ++i) {
        if (m_table.GetNameId(i) == kA3NameId) {
            dShort = m_table.GetWidth(i);
            dLong = m_table.GetHeight(i);
            return;
        }
    }
    throw std::logic_error("paper table without ISO A3");
}

bool CPaperSizeList::FitsCarrierSheet(double dWidth, double dHeight) const {
    const int nModel = GetSettingsContext().m_nPlotterModel;
    // The listed models take the sheet in one orientation only: 21000 x 29700 fits, 29700 x 21000
    // does not. Other models accept what fits within A3 either way round, with no lower limit.
    switch (nModel) {
    case 101:
    case 102:
    case 202:
        return dWidth >= 5080 && dWidth <= 21590 && dHeight >= 5080 && dHeight <= 29700;
    case 103:
    case 104:
    case 105:
    case 106:
    case 204:
    case 205:
        return dWidth >= 5080 && dWidth <= 21590 && dHeight >= 5080 && dHeight <= 30500;
    default:
        break;
    }
    double dShort = 0;
    double dLong = 0;
    GetA3(dShort, dLong);
    return (dWidth <= dShort && dHeight <= dLong) || (dWidth <= dLong && dHeight <= dShort);
}

bool CPaperSizeList::ExceedsA3(double dWidth, double dHeight) const {
    double dShort = 0;
    double dLong = 0;
    GetA3(dShort, dLong);
    // Both sides must be larger, so 20000 x 100000 neither exceeds A3 nor fits within it.
    return (dWidth > dShort && dHeight > dLong) || (dWidth > dLong && dHeight > dShort);
}
