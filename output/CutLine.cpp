/*
 * Reads, writes, copies and compares one condition row, stored as a group of tagged fields. Read
 * dispatches on each field's tag, so it does not depend on their order, while Write emits them in
 * a fixed one. The two must stay in step, above all for the name list, whose entries carry their
 * own lengths.
 */
#include "output/CutLine.h"

#include "model/DocFile.h"
#include "model/StoredFields.h"

#include <algorithm>

namespace {

constexpr uint16_t kGroupTag = 0xB00;
// Must equal the number of fields that Write emits; Read also uses it to recognise a shorter
// group.
constexpr int kFieldCount = 6;
// A byte counts the names and a byte gives each name's length.
constexpr size_t kMaxByteCount = 255;

} // namespace

void CCutLine::Read(CDocFile& file) {
    const int nCount = ReadGroupCount(file);
    // Without this reset, a row object that is read into again would keep its earlier line kind
    // when the field is absent.
    if (nCount < kFieldCount) {
        m_nLineKind = 0;
    }
    ReadFields(file, nCount, [&](uint16_t nTag, uint8_t nLength) {
        switch (nTag) {
        case 0xB01:
            file.ReadDword(m_nIndex);
            break;
        case 0xB02:
            if (nLength == 0) {
                ThrowFormatError();
            }
            file.ReadFixedString(m_strName, nLength);
            break;
        case 0xB03:
            file.ReadDword(m_crColor);
            break;
        case 0xB04:
            file.ReadByte(m_bEnabled);
            break;
        // A count byte is followed by a length byte and the characters of each name: "A" and "BC"
        // are stored as 2, 1, "A", 2, "BC".
        case 0xB05: {
            int nNames = 0;
            file.ReadByte(nNames);
            m_conditions.clear();
            for (int n = 0; n < nNames; ++n) {
                int nNameLength = 0;
                file.ReadByte(nNameLength);
                std::string strName;
                file.ReadFixedString(strName, static_cast<unsigned>(nNameLength));
                m_conditions.push_back(std::move(strName));
            }
            break;
        }
        case 0xB06:
            file.ReadDword(m_nLineKind);
            break;
        default:
            ThrowFormatError();
        }
    });
}

void CCutLine::Write(CDocFile& file) const {
    WriteGroupHeader(file, kGroupTag, kFieldCount);
    WriteDwordField(file, 0xB01, m_nIndex);
    WriteStringField(file, 0xB02, m_strName);
    WriteDwordField(file, 0xB03, m_crColor);
    WriteByteField(file, 0xB04, m_bEnabled);
    // The count written and the loop below use the same capped number, or a reader would lose its
    // place: of 300 names, 255 are stored.
    const size_t nNames = std::min(m_conditions.size(), kMaxByteCount);
    WriteByteField(file, 0xB05, static_cast<int>(nNames));
    for (size_t n = 0; n < nNames; ++n) {
        const std::string& strName = m_conditions[n];
        const size_t nLength = std::min(strName.size(), kMaxByteCount);
        file.WriteByte(static_cast<int>(nLength));
        file.WriteFixedString(strName, static_cast<unsigned>(nLength));
    }
    WriteDwordField(file, 0xB06, m_nLineKind);
}

CCutLine& CCutLine::Assign(const CCutLine& other) {
    if (&other != this) {
        *this = other;
    }
    return *this;
}

bool CCutLine::Differs(const CCutLine& other) const {
    if (&other == this) {
        return false;
    }
    return m_nIndex != other.m_nIndex || m_strName != other.m_strName || m_crColor != other.m_crColor ||
           m_bEnabled != other.m_bEnabled || m_conditions != other.m_conditions ||
           m_nLineKind != other.m_nLineKind;
}
