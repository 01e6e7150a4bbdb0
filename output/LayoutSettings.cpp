/*
 * Stores the cut-order settings as a group of four tagged byte fields, reads them back, and copies
 * and compares them. Read goes by the tags, so the order of the fields is free, and a field that
 * the group lacks leaves the member unchanged.
 */
#include "output/LayoutSettings.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

namespace {

constexpr uint16_t kGroupTag = 0x900;
// Must equal the number of fields that Write emits.
constexpr int kFieldCount = 4;

} // namespace

bool CLayoutSettings::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        switch (nTag) {
        case 0x901:
            file.ReadByte(m_nCutOrderMode);
            break;
        case 0x902:
            file.ReadByte(m_nJoinDistance1);
            break;
        case 0x903:
            file.ReadByte(m_nJoinDistance2);
            break;
        case 0x904:
            file.ReadByte(m_nOptimizeLevel);
            break;
        default:
            // A tag outside this group's four is treated as a damaged file, not skipped.
            ThrowFormatError();
        }
    });
    return true;
}

bool CLayoutSettings::Write(CDocFile& file) {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteByteField(file, 0x901, m_nCutOrderMode);
    WriteByteField(file, 0x902, m_nJoinDistance1);
    WriteByteField(file, 0x903, m_nJoinDistance2);
    WriteByteField(file, 0x904, m_nOptimizeLevel);
    return true;
}

void CLayoutSettings::Assign(const CLayoutSettings& other) {
    if (&other != this) {
        *this = other;
    }
}

// A new setting has to be compared here too, or a change to it goes unnoticed.
bool CLayoutSettings::Differs(const CLayoutSettings& other) const {
    if (&other == this) {
        return false;
    }
    return m_nCutOrderMode != other.m_nCutOrderMode || m_nJoinDistance1 != other.m_nJoinDistance1 ||
           m_nJoinDistance2 != other.m_nJoinDistance2 || m_nOptimizeLevel != other.m_nOptimizeLevel;
}
