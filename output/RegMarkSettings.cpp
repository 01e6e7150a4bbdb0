/*
 * Loads, saves, compares and turns the registration-mark settings. Read sorts each tagged field of
 * the group into its member; lengths may come as whole tenths of a millimetre or as doubles, and
 * both forms end in the same members in millimetres. Write puts out only the double form, so
 * settings read in the older form are saved in the newer one.
 */
#include "output/RegMarkSettings.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

#include <utility>

namespace {

constexpr uint16_t kGroupTag = 0xE00;
// Must equal the number of fields Write puts out after the group header; a field added there has
// to be counted here too.
constexpr int kFieldCount = 10;
// Older fields hold lengths in tenths of a millimetre.
constexpr double kTenth = 0.1;

} // namespace

// Each tag is handled by itself, so field order matters only when a length comes in both forms:
// the later one wins. A member whose tag is absent keeps the value it had.
bool CRegMarkSettings::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t) {
        int value = 0;
        int32_t dword = 0;
        switch (nTag) {
        case 0xE01:
            file.ReadByte(m_bUseRegMarks);
            break;
        case 0xE02:
            file.ReadWord(m_nCountMode);
            break;
        case 0xE03:
            file.ReadWord(m_nPattern);
            break;
        // Size and line width are stored as words, origins and distances as dwords; a stored 105
        // becomes 10.5 mm.
        case 0xE04:
            file.ReadWord(value);
            m_dMarkSize = value * kTenth;
            break;
        case 0xE05:
            file.ReadWord(value);
            m_dLineWidth = value * kTenth;
            break;
        case 0xE06:
            file.ReadDword(dword);
            m_dOriginX = dword * kTenth;
            break;
        case 0xE07:
            file.ReadDword(dword);
            m_dOriginY = dword * kTenth;
            break;
        case 0xE08:
            file.ReadDword(dword);
            m_dDistance12 = dword * kTenth;
            break;
        case 0xE09:
            file.ReadDword(dword);
            m_dDistance13 = dword * kTenth;
            break;
        case 0xE0A:
            file.ReadDouble(m_dMarkSize);
            break;
        case 0xE0B:
            file.ReadDouble(m_dLineWidth);
            break;
        case 0xE0C:
            file.ReadDouble(m_dOriginX);
            break;
        case 0xE0D:
            file.ReadDouble(m_dOriginY);
            break;
        case 0xE0E:
            file.ReadDouble(m_dDistance12);
            break;
        case 0xE0F:
            file.ReadDouble(m_dDistance13);
            break;
        case 0xE11:
            file.ReadByte(m_bMarginExpansion);
            break;
        default:
            // An unknown tag, 0xE10 included, is a format error and is not skipped.
            ThrowFormatError();
        }
    });
    return true;
}

bool CRegMarkSettings::Write(CDocFile& file) {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteByteField(file, 0xE01, m_bUseRegMarks);
    WriteWordField(file, 0xE02, m_nCountMode);
    WriteWordField(file, 0xE03, m_nPattern);
    WriteDoubleField(file, 0xE0A, m_dMarkSize);
    WriteDoubleField(file, 0xE0B, m_dLineWidth);
    WriteDoubleField(file, 0xE0C, m_dOriginX);
    WriteDoubleField(file, 0xE0D, m_dOriginY);
    WriteDoubleField(file, 0xE0E, m_dDistance12);
    WriteDoubleField(file, 0xE0F, m_dDistance13);
    WriteByteField(file, 0xE11, m_bMarginExpansion);
    return true;
}

void CRegMarkSettings::Assign(const CRegMarkSettings& other) {
    if (&other != this) {
        *this = other;
    }
}

// Doubles are compared exactly, so the smallest change of a length counts. A new member has to be
// added here as well, or its changes go unnoticed.
bool CRegMarkSettings::Differs(const CRegMarkSettings& other) const {
    return m_bUseRegMarks != other.m_bUseRegMarks || m_nCountMode != other.m_nCountMode ||
           m_nPattern != other.m_nPattern || m_bMarginExpansion != other.m_bMarginExpansion ||
           m_dMarkSize != other.m_dMarkSize || m_dLineWidth != other.m_dLineWidth ||
           m_dOriginX != other.m_dOriginX || m_dOriginY != other.m_dOriginY ||
           m_dDistance12 != other.m_dDistance12 || m_dDistance13 != other.m_dDistance13;
}

void CRegMarkSettings::SwapAxes() {
    std::swap(m_dOriginX, m_dOriginY);
    std::swap(m_dDistance12, m_dDistance13);
}
