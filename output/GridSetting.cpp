#include "output/GridSetting.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

namespace {

constexpr uint16_t kGroupTag = 0xF00;
constexpr int kFieldCount = 4;

} // namespace

bool CGridSetting::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        switch (nTag) {
        case 0xF01:
            file.ReadByte(m_bShowGrid);
            break;
        case 0xF02:
            file.ReadWord(m_nGridType);
            break;
        case 0xF03:
            file.ReadDouble(m_dSpacing);
            break;
        case 0xF04:
            file.ReadByte(m_bSnapToGrid);
            break;
        default:
            ThrowFormatError();
        }
    });
    return true;
}

bool CGridSetting::Write(CDocFile& file) {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteByteField(file, 0xF01, m_bShowGrid);
    WriteWordField(file, 0xF02, m_nGridType);
    WriteDoubleField(file, 0xF03, m_dSpacing);
    WriteByteField(file, 0xF04, m_bSnapToGrid);
    return true;
}

void CGridSetting::Assign(const CGridSetting& other) {
    if (&other != this) {
        *this = other;
    }
}

bool CGridSetting::Differs(const CGridSetting& other) const {
    if (&other == this) {
        return false;
    }
    return m_bShowGrid != other.m_bShowGrid || m_nGridType != other.m_nGridType ||
           m_dSpacing != other.m_dSpacing || m_bSnapToGrid != other.m_bSnapToGrid;
}
