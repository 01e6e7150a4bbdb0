/*
 * Puts out and takes in the tagged fields of stored records. A write helper sends a header of tag,
 * value type and one-byte count through WriteTag and then the value; a group or marker ends after
 * its header. The order of the calls is the order in the file.
 */
#include "model/StoredFields.h"

#include "common/NotSupportedException.h"
#include "model/DocFile.h"
#include "model/FieldType.h"

#include <algorithm>

namespace {

// The count is stored in one byte, so a length of 256 would come out as 0 and the text's bytes
// would be read as the next field.
constexpr size_t kMaxStringField = 255;

} // namespace

int ReadGroupCount(CDocFile& file) {
    uint16_t nTag = 0;
    uint8_t nType = 0;
    uint8_t nCount = 0;
    file.ReadTag(nTag, nType, nCount);
    return nCount;
}

void ThrowFormatError() {
    throw CNotSupportedException();
}

// nCount has to lie in 0..255, since the cast keeps its low byte only.
void WriteGroupHeader(CDocFile& file, uint16_t nTag, int nCount) {
    file.WriteTag(nTag, ftGroup, static_cast<uint8_t>(nCount));
}

void WriteMarker(CDocFile& file, uint16_t nTag) {
    WriteGroupHeader(file, nTag, 0);
}

bool ReadFlagByte(CDocFile& file) {
    int v = 0;
    file.ReadByte(v);
    return v != 0;
}

void WriteStringField(CDocFile& file, uint16_t nTag, const std::string& value) {
    const size_t nLength = std::min(value.size(), kMaxStringField);
    file.WriteTag(nTag, ftString, static_cast<uint8_t>(nLength));
    file.WriteFixedString(value, static_cast<unsigned>(nLength));
}

void WriteByteField(CDocFile& file, uint16_t nTag, int value) {
    file.WriteTag(nTag, ftByte, 1);
    file.WriteByte(value);
}

void WriteWordField(CDocFile& file, uint16_t nTag, int value) {
    file.WriteTag(nTag, ftWord, 1);
    file.WriteWord(value);
}

void WriteDwordField(CDocFile& file, uint16_t nTag, int32_t value) {
    file.WriteTag(nTag, ftDword, 1);
    file.WriteDword(value);
}

void WriteDwordField(CDocFile& file, uint16_t nTag, uint32_t value) {
    file.WriteTag(nTag, ftDword, 1);
    file.WriteDword(value);
}

void WriteDoubleField(CDocFile& file, uint16_t nTag, double value) {
    file.WriteTag(nTag, ftDouble, 1);
    file.WriteDouble(value);
}
