/*
 * Holds the standard paper sizes and gives access to them by row index. GetCount and GetRow both
 * leave out the ARCH block under the Japanese interface, so an index from 16 up means a different
 * row in each language and must not be kept across a change. IsListed filters the rows by plotter
 * model through a bit mask.
 */
#include "output/PaperTable.h"

#include "common/SettingsContext.h"

#include <array>
#include <stdexcept>

namespace {

// Name ids repeat, as 966 and 967 do with different sizes and masks, so an id alone does not
// identify a row.
constexpr std::array<PaperTableRow, 28> kPapers{{
    {967, 21590, 27940, 0x90},  {900, 21000, 29700, 0xFF},   {901, 29700, 42000, 0x2B},
    {902, 42000, 59400, 0x2B},  {903, 59400, 84100, 0x2B},   {904, 84100, 118900, 0x2B},
    {910, 25700, 36400, 0x28},  {911, 36400, 51500, 0x28},   {912, 51500, 72800, 0x28},
    {913, 72800, 103000, 0x28}, {914, 103000, 145600, 0x28}, {920, 21590, 27940, 0x03},
    {921, 27940, 43180, 0x03},  {922, 43180, 55880, 0x03},   {923, 55880, 86360, 0x03},
    {924, 86360, 111760, 0x03}, {930, 22860, 30480, 0x03},   {931, 30480, 45720, 0x03},
    {932, 45720, 60960, 0x03},  {933, 60960, 91440, 0x03},   {934, 91440, 121920, 0x03},
    {968, 30480, 30480, 0x28},  {967, 21000, 27940, 0x44},   {967, 21590, 27940, 0x2B},
    {971, 21590, 35560, 0x28},  {972, 27940, 43180, 0x28},   {966, 21000, 29700, 0x04},
    {966, 21590, 29700, 0x10},
}};

// The ARCH rows, which the Japanese table leaves out.
constexpr int kFirstArchRow = 16;
constexpr int kArchRowCount = 5;

bool IsJapaneseTable() {
    return GetSettingsContext().IsJapaneseInterface();
}

} // namespace

int CPaperTable::GetCount() const {
    const int count = static_cast<int>(kPapers.size());
    return IsJapaneseTable() ? count - kArchRowCount : count;
}

const PaperTableRow& CPaperTable::GetRow(int i) const {
    if (i < 0 || i >= GetCount()) {
        throw std::out_of_range("paper table row");
    }
    // Steps over the block: under the Japanese interface the count is 23 and index 16 reads row
    // 21, id 968.
    const int row = IsJapaneseTable() && i >= kFirstArchRow ? i + kArchRowCount : i;
    return kPapers[static_cast<size_t>(row)];
}

int32_t CPaperTable::GetModelBit(int nModel) {
    switch (nModel) {
    case 103:
    case 105:
        return 0x40;
    case 104:
    case 106:
        return 0x80;
    default:
        return GetSettingsContext().m_bLetterPlotter ? 0x10 : 0x04;
    }
}

bool CPaperTable::IsListed(int i, int nModel, bool bCarrierSheet) const {
    // The 901 row, for example, has mask 0x2B, which shares no bit with 0x04, 0x10, 0x40 or 0x80,
    // so no model lists it.
    if ((GetModelMask(i) & GetModelBit(nModel)) == 0) {
        return false;
    }
    return bCarrierSheet || GetNameId(i) != kCarrierSheetNameId;
}
