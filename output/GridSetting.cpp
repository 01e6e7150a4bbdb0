/*
 * Stores the grid settings as a group of four tagged fields, reads them back, and copies and
 * compares them. Write emits the fields in a fixed order, while Read goes by the tags and accepts
 * another order. Read does not reset anything, so a field that the group lacks leaves the member
 * as it was; CJobSettings::Read assigns the defaults beforehand.
 */
#include "output/GridSetting.h"

#include "model/DocFile.h"
#include "model/FieldType.h"
#include "model/StoredFields.h"

#include <cmath>

namespace {

constexpr uint16_t kGroupTag = 0xF00;
constexpr uint16_t kShowTag = 0xF01;
constexpr uint16_t kTypeTag = 0xF02;
constexpr uint16_t kSpacingTag = 0xF03;
constexpr uint16_t kSnapTag = 0xF04;
// Goes into the group header and must equal the number of fields that Write emits.
constexpr int kFieldCount = 4;

// A field whose header does not describe the single value its tag holds would shift every field
// after it.
void RequireSingle(uint8_t nType, uint8_t nCount, FieldType expected) {
    if (nType != expected || nCount != 1)
        ThrowFormatError();
}

} // namespace

// Both limits are allowed: 1.0 and 1000.0 pass, 0.5 and NaN do not.
bool CGridSetting::IsUsableSpacing(double dSpacing) {
    return std::isfinite(dSpacing) && dSpacing >= kMinSpacing && dSpacing <= kMaxSpacing;
}

bool CGridSetting::Read(CDocFile& file) {
    const int nCount = ReadGroupCount(file);
    for (int i = 0; i < nCount; ++i) {
        uint16_t nTag = 0;
        uint8_t nType = 0;
        uint8_t nLength = 0;
        file.ReadTag(nTag, nType, nLength);
        switch (nTag) {
        case kShowTag:
            RequireSingle(nType, nLength, ftByte);
            file.ReadByte(m_bShowGrid);
            break;
        case kTypeTag:
            RequireSingle(nType, nLength, ftWord);
            // The number is kept as read, even if it is no known type; DrawGrid then draws
            // nothing.
            file.ReadWord(m_nGridType);
            break;
        case kSpacingTag:
            RequireSingle(nType, nLength, ftDouble);
            file.ReadDouble(m_dSpacing);
            // A spacing the dialog could never give would make the grid endless or invisible.
            if (!IsUsableSpacing(m_dSpacing))
                m_dSpacing = kDefaultSpacing;
            break;
        case kSnapTag:
            RequireSingle(nType, nLength, ftByte);
            file.ReadByte(m_bSnapToGrid);
            break;
        default:
            ThrowFormatError();
        }
    }
    return true;
}

bool CGridSetting::Write(CDocFile& file) {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteByteField(file, kShowTag, m_bShowGrid);
    WriteWordField(file, kTypeTag, m_nGridType);
    WriteDoubleField(file, kSpacingTag, m_dSpacing);
    WriteByteField(file, kSnapTag, m_bSnapToGrid);
    return true;
}

void CGridSetting::Assign(const CGridSetting& other) {
    if (&other != this) {
        *this = other;
    }
}

// The spacing is compared exactly, so the smallest change counts. A new field has to be added here
// as well as in Read and Write.
bool CGridSetting::Differs(const CGridSetting& other) const {
    if (&other == this) {
        return false;
    }
    return m_bShowGrid != other.m_bShowGrid || m_nGridType != other.m_nGridType ||
           m_dSpacing != other.m_dSpacing || m_bSnapToGrid != other.m_bSnapToGrid;
}
