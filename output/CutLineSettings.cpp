/*
 * Stores and restores the cut-line settings as a group of tagged fields, two of which are lists of
 * rows. A list field holds the row count and the rows' own groups follow it directly, so ReadRows
 * must consume exactly what WriteRows produces. An unknown tag goes to ThrowFormatError; the
 * return values of Read and Write are always true and report no failure.
 */
#include "output/CutLineSettings.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

#include <algorithm>

namespace {

constexpr uint16_t kGroupTag = 0x700;
// Counts the fields of this group only: four plain values and two row lists, however many rows
// those hold.
constexpr int kFieldCount = 6;

void ReadRows(CDocFile& file, std::vector<CCutLine>& rows) {
    uint32_t nRows = 0;
    file.ReadDword(nRows);
    rows.clear();
    for (uint32_t n = 0; n < nRows; ++n) {
        CCutLine row;
        row.Read(file);
        // Taken before the row is added, so the first row gets 0; a third row stored with index 7
        // becomes 2.
        row.m_nIndex = static_cast<int32_t>(rows.size());
        rows.push_back(std::move(row));
    }
}

void WriteRows(CDocFile& file, uint16_t nTag, const std::vector<CCutLine>& rows) {
    WriteDwordField(file, nTag, static_cast<uint32_t>(rows.size()));
    for (const CCutLine& row : rows) {
        row.Write(file);
    }
}

bool RowsDiffer(const std::vector<CCutLine>& a, const std::vector<CCutLine>& b) {
    // The sizes are compared first because this form of std::equal reads as many elements from b
    // as a has. Rows are compared by position.
    return a.size() != b.size() ||
           !std::equal(a.begin(), a.end(), b.begin(),
                       [](const CCutLine& x, const CCutLine& y) { return !x.Differs(y); });
}

} // namespace

bool CCutLineSettings::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t nLength) {
        switch (nTag) {
        case 0x701:
            file.ReadByte(m_nCutMode);
            break;
        case 0x702:
            ReadRows(file, m_colorRows);
            break;
        case 0x703:
            ReadRows(file, m_layerRows);
            break;
        case 0x704:
            file.ReadFixedString(m_strDefaultCondition, nLength);
            break;
        case 0x705:
            file.ReadDouble(m_dDashLength);
            break;
        case 0x706:
            file.ReadDouble(m_dDashSpacing);
            break;
        default:
            ThrowFormatError();
        }
    });
    return true;
}

bool CCutLineSettings::Write(CDocFile& file) {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteByteField(file, 0x701, m_nCutMode);
    WriteRows(file, 0x702, m_colorRows);
    WriteRows(file, 0x703, m_layerRows);
    WriteStringField(file, 0x704, m_strDefaultCondition);
    WriteDoubleField(file, 0x705, m_dDashLength);
    WriteDoubleField(file, 0x706, m_dDashSpacing);
    return true;
}

void CCutLineSettings::Assign(const CCutLineSettings& other) {
    if (&other != this) {
        *this = other;
    }
}

bool CCutLineSettings::Differs(const CCutLineSettings& other) const {
    if (&other == this) {
        return false;
    }
    // The dash lengths are compared exactly, so even the smallest change counts as a difference.
    return m_nCutMode != other.m_nCutMode || RowsDiffer(m_colorRows, other.m_colorRows) ||
           RowsDiffer(m_layerRows, other.m_layerRows) ||
           m_strDefaultCondition != other.m_strDefaultCondition || m_dDashLength != other.m_dDashLength ||
           m_dDashSpacing != other.m_dDashSpacing;
}
