/*
 * Loads, saves, compares and measures the output settings of a document. One table of tags,
 * storage types and member pointers drives both directions, so a number field is described once
 * for reading and writing. Read dispatches on each tag, stores the value and then corrects four of
 * the fields; Write applies two of these corrections first. Tags of older files are consumed and
 * dropped, while an unknown tag fails the load. The getters swap the document or paper sides
 * according to landscape and rotation.
 */
#include "output/OutputSettings.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "model/DocFile.h"
#include "model/FieldType.h"
#include "model/StoredFields.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kDefaultPaperNameId = 900;

constexpr uint16_t kGroupTag = 0xA00;
constexpr uint16_t kPrinterTag = 0x801;
constexpr uint16_t kDriverTag = 0x802;
// Accepted so that older files load; Write leaves the port out, and the field count does not
// include it.
constexpr uint16_t kPortTag = 0x803;
constexpr uint16_t kPaperNameTag = 0x804;
constexpr uint16_t kPaperSizeTag = 0x805;
constexpr uint16_t kScaleTag = 0x81A;
constexpr uint16_t kPrintMirrorTag = 0x820;
constexpr uint16_t kPreventOverrunTag = 0x81F;
constexpr uint16_t kPrintPaperIndexTag = 0x823;

// A scale outside this range would later divide by zero or overflow; it loads as 100 %.
constexpr int32_t kMinScale = 25;
constexpr int32_t kMaxScale = 400;

// Ties a tag to its member and its stored width. The members are int32_t whatever that width is,
// so one pointer type serves flags, words and lengths.
struct NumericField {
    uint16_t nTag;
    FieldType type;
    int32_t COutputSettings::*pMember;
};

// The numeric fields in the order they are written, after the names and the paper.
constexpr std::array<NumericField, 25> kNumericFields{{
    {0x81B, ftByte, &COutputSettings::m_bLandscape},
    {0x827, ftByte, &COutputSettings::m_bCarrierSheet},
    {kScaleTag, ftWord, &COutputSettings::m_nScale},
    {0x809, ftByte, &COutputSettings::m_bOffset},
    {0x80A, ftDword, &COutputSettings::m_nOffsetX},
    {0x80B, ftDword, &COutputSettings::m_nOffsetY},
    {0x80C, ftByte, &COutputSettings::m_bWeedBorder},
    {0x80D, ftDword, &COutputSettings::m_nWeedBorderWidth},
    {0x822, ftByte, &COutputSettings::m_bPrintCutLines},
    {kPrintMirrorTag, ftByte, &COutputSettings::m_bPrintMirror},
    {0x821, ftWord, &COutputSettings::m_nPrintRotation},
    {kPrintPaperIndexTag, ftWord, &COutputSettings::m_nPrintPaperIndex},
    {0x824, ftDword, &COutputSettings::m_nPrintPaperWidth},
    {0x825, ftDword, &COutputSettings::m_nPrintPaperHeight},
    {0x826, ftWord, &COutputSettings::m_nPrintOrientation},
    {0x808, ftWord, &COutputSettings::m_nOutputRotation},
    {0x80E, ftByte, &COutputSettings::m_bFeedMedia},
    {0x80F, ftByte, &COutputSettings::m_nFeedFrom},
    {0x810, ftDword, &COutputSettings::m_nFeedLength},
    {0x81E, ftByte, &COutputSettings::m_bEjectMedia},
    {kPreventOverrunTag, ftByte, &COutputSettings::m_bPreventOverrun},
    {0x811, ftByte, &COutputSettings::m_bTiling},
    {0x81C, ftDword, &COutputSettings::m_nTileWidth},
    {0x81D, ftDword, &COutputSettings::m_nTileHeight},
    {0x814, ftDword, &COutputSettings::m_nOverlap},
}};

// Names, paper name, paper size and the numeric fields.
constexpr int kStoredFieldCount = 4 + static_cast<int>(kNumericFields.size());

// Fields of older files that are read and dropped.
constexpr std::array<uint16_t, 7> kDroppedDwordTags{0x806, 0x813, 0x817, 0x818, 0x812, 0x816, 0x819};
// Kept apart from the dword tags because a dropped value must still be read with its own width, or
// the next tag would be looked for in the wrong place.
constexpr std::array<uint16_t, 2> kDroppedByteTags{0x807, 0x815};

// The members that Differs compares, m_bLandscape through m_nPageTo.
constexpr std::array<int32_t COutputSettings::*, 30> kComparedMembers{
    &COutputSettings::m_bLandscape,        &COutputSettings::m_nScale,
    &COutputSettings::m_bOffset,           &COutputSettings::m_nOffsetX,
    &COutputSettings::m_nOffsetY,          &COutputSettings::m_bWeedBorder,
    &COutputSettings::m_nWeedBorderWidth,  &COutputSettings::m_nPrintRotation,
    &COutputSettings::m_bPrintMirror,      &COutputSettings::m_bPrintCutLines,
    &COutputSettings::m_nPrintPaperIndex,  &COutputSettings::m_nPrintPaperWidth,
    &COutputSettings::m_nPrintPaperHeight, &COutputSettings::m_nPrintOrientation,
    &COutputSettings::m_nOutputRotation,   &COutputSettings::m_bFeedMedia,
    &COutputSettings::m_nFeedFrom,         &COutputSettings::m_nFeedLength,
    &COutputSettings::m_bEjectMedia,       &COutputSettings::m_bPreventOverrun,
    &COutputSettings::m_bTiling,           &COutputSettings::m_nTileWidth,
    &COutputSettings::m_nTileHeight,       &COutputSettings::m_nOverlap,
    &COutputSettings::m_nPrintCopies,      &COutputSettings::m_nPrintPageFrom,
    &COutputSettings::m_nPrintPageTo,      &COutputSettings::m_nCopies,
    &COutputSettings::m_nPageFrom,         &COutputSettings::m_nPageTo,
};

template <typename Array> bool Contains(const Array& tags, uint16_t nTag) {
    return std::find(tags.begin(), tags.end(), nTag) != tags.end();
}

const NumericField* FindNumericField(uint16_t nTag) {
    const auto it = std::find_if(kNumericFields.begin(), kNumericFields.end(),
                                 [nTag](const NumericField& field) { return field.nTag == nTag; });
    return it == kNumericFields.end() ? nullptr : &*it;
}

// A type other than byte or word is read as a dword, so a new type in the table needs its own case
// here and in WriteNumber.
int32_t ReadNumber(CDocFile& file, FieldType type) {
    int value = 0;
    int32_t dword = 0;
    switch (type) {
    case ftByte:
        file.ReadByte(value);
        return value;
    case ftWord:
        file.ReadWord(value);
        return value;
    default:
        file.ReadDword(dword);
        return dword;
    }
}

void WriteNumber(CDocFile& file, const NumericField& field, int32_t value) {
    switch (field.type) {
    case ftByte:
        WriteByteField(file, field.nTag, value);
        break;
    case ftWord:
        WriteWordField(file, field.nTag, value);
        break;
    default:
        WriteDwordField(file, field.nTag, value);
        break;
    }
}

bool IsQuarterTurn(int32_t nRotation) {
    return nRotation == 90 || nRotation == 270;
}

} // namespace

// Only the id and the name are set: CPaperSize itself starts at 21000 x 29700, the size the paper
// table gives for id 900, so these defaults have to change together.
COutputSettings::COutputSettings() {
    m_paper.m_nId = kDefaultPaperNameId;
    m_paper.m_strName = LoadString(kDefaultPaperNameId);
}

// Nothing is reset first, so fields absent from the group keep the value the object already had.
// The paper's id is not stored and stays as it was.
bool COutputSettings::Read(CDocFile& file) {
    ReadGroupFields(file, [&](uint16_t nTag, uint8_t nLength) {
        if (nTag == kPrinterTag) {
            file.ReadFixedString(m_strPrinter, nLength);
        } else if (nTag == kDriverTag) {
            file.ReadFixedString(m_strDriver, nLength);
        } else if (nTag == kPortTag) {
            file.ReadFixedString(m_strPort, nLength);
        } else if (nTag == kPaperNameTag) {
            file.ReadFixedString(m_paper.m_strName, nLength);
        } else if (nTag == kPaperSizeTag) {
            // One tag carries both dwords, width first, matching the count of 2 that Write gives
            // it.
            file.ReadDword(m_paper.m_nWidth);
            file.ReadDword(m_paper.m_nHeight);
            file.m_bPaperSizeRejected = false;
            // The flag is set before the throw so that the caller can tell a rejected paper from
            // other format errors. A sheet of 21000 x 29700 passes, but 29700 x 21000 fails
            // because the width may not exceed 21590.
            if (!IsAcceptedPaper(m_paper.m_nWidth, m_paper.m_nHeight)) {
                file.m_bPaperSizeRejected = true;
                ThrowFormatError();
            }
        } else if (const NumericField* field = FindNumericField(nTag)) {
            this->*(field->pMember) = ReadNumber(file, field->type);
        } else if (Contains(kDroppedDwordTags, nTag)) {
            ReadNumber(file, ftDword);
        } else if (Contains(kDroppedByteTags, nTag)) {
            ReadNumber(file, ftByte);
        } else {
            ThrowFormatError();
        }

        // These corrections come after the read because each replaces the value just stored. The
        // mirror is cleared whatever the file says, and the overrun value of the file counts only
        // under the Japanese interface.
        if (nTag == kPrintMirrorTag) {
            m_bPrintMirror = 0;
        } else if (nTag == kPreventOverrunTag && !GetSettingsContext().IsJapaneseInterface()) {
            m_bPreventOverrun = 1;
        } else if (nTag == kScaleTag && (m_nScale < kMinScale || m_nScale > kMaxScale)) {
            // Both limits are valid scales: 25 and 400 stay, 24 and 401 become 100.
            m_nScale = 100;
        } else if (nTag == kPrintPaperIndexTag && m_nPrintPaperIndex == 0xFFFF) {
            // The word field cannot hold the default -1; its 16-bit form stands for it.
            m_nPrintPaperIndex = -1;
        }
    });
    return true;
}

bool COutputSettings::Write(CDocFile& file) {
    // These assignments change the record in memory too, so after a save it holds the mirror and
    // overrun values that loading the file would give.
    m_bPrintMirror = 0;
    if (!GetSettingsContext().IsJapaneseInterface()) {
        m_bPreventOverrun = 1;
    }
    // The count is 29: printer, driver, paper name, the paper size as one field, and 25 numbers. A
    // field added or removed below has to be reflected in it.
    WriteGroupHeader(file, kGroupTag, kStoredFieldCount);
    WriteStringField(file, kPrinterTag, m_strPrinter);
    WriteStringField(file, kDriverTag, m_strDriver);
    WriteStringField(file, kPaperNameTag, m_paper.m_strName);
    file.WriteTag(kPaperSizeTag, ftDword, 2);
    file.WriteDword(m_paper.m_nWidth);
    file.WriteDword(m_paper.m_nHeight);
    for (const NumericField& field : kNumericFields) {
        WriteNumber(file, field, this->*(field.pMember));
    }
    return true;
}

void COutputSettings::Assign(const COutputSettings& other) {
    if (&other != this) {
        *this = other;
    }
}

// The paper is compared with its id, so equal sizes under different ids differ. The document size,
// the computed layout and the carrier sheet flag are not compared.
bool COutputSettings::Differs(const COutputSettings& other) const {
    if (&other == this) {
        return false;
    }
    if (m_strPrinter != other.m_strPrinter || m_strDriver != other.m_strDriver ||
        m_strPort != other.m_strPort || m_paper.Differs(other.m_paper)) {
        return true;
    }
    return std::any_of(kComparedMembers.begin(), kComparedMembers.end(),
                       [&](int32_t COutputSettings::*pMember) { return this->*pMember != other.*pMember; });
}

// Swaps the sides for a rotation other than 0 or 180. The result stays in the unit of m_dDocWidth,
// whereas the paper getters divide by 100.
double COutputSettings::GetRotatedDocWidth() const {
    return m_nOutputRotation == 0 || m_nOutputRotation == 180 ? m_dDocWidth : m_dDocHeight;
}

double COutputSettings::GetRotatedDocHeight() const {
    return m_nOutputRotation == 0 || m_nOutputRotation == 180 ? m_dDocHeight : m_dDocWidth;
}

// Landscape and a quarter turn cancel each other, hence the inequality of the two flags. Paper of
// 21000 x 29700 in landscape gives 297.0 mm at rotation 0 and 210.0 mm at rotation 90.
double COutputSettings::GetCutWidth() const {
    const bool bTurned = (m_bLandscape != 0) != IsQuarterTurn(m_nOutputRotation);
    return (bTurned ? m_paper.m_nHeight : m_paper.m_nWidth) / 100.0;
}

double COutputSettings::GetCutHeight() const {
    const bool bTurned = (m_bLandscape != 0) != IsQuarterTurn(m_nOutputRotation);
    return (bTurned ? m_paper.m_nWidth : m_paper.m_nHeight) / 100.0;
}

// Depends on landscape alone: 21000 x 29700 in landscape gives 297.0 mm at every output rotation.
double COutputSettings::GetOrientedPaperWidth() const {
    return (m_bLandscape ? m_paper.m_nHeight : m_paper.m_nWidth) / 100.0;
}

double COutputSettings::GetOrientedPaperHeight() const {
    return (m_bLandscape ? m_paper.m_nWidth : m_paper.m_nHeight) / 100.0;
}
