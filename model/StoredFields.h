#pragma once
// Writing and reading the tagged fields of the settings records through the document file.

#include "model/DocFile.h"

#include <cstdint>
#include <string>

// Reads a group header (its tag and type are not examined) and returns its count.
int ReadGroupCount(CDocFile& file);

// A byte field read as a switch: any value but 0 is on.
bool ReadFlagByte(CDocFile& file);

// Reads nCount field headers and hands each field's tag and count to readField, which reads the
// value by the tag alone (the stored value type is not examined) and fails the load on a tag it
// does not know.
template <typename ReadField> void ReadFields(CDocFile& file, int nCount, ReadField&& readField) {
    for (int i = 0; i < nCount; ++i) {
        uint16_t nTag = 0;
        uint8_t nType = 0;
        uint8_t nLength = 0;
        file.ReadTag(nTag, nType, nLength);
        readField(nTag, nLength);
    }
}

// A group header, then its fields as ReadFields reads them.
template <typename ReadField> void ReadGroupFields(CDocFile& file, ReadField&& readField) {
    ReadFields(file, ReadGroupCount(file), readField);
}
// Raises the format error that fails the load: an unknown tag or a value that cannot be accepted.
[[noreturn]] void ThrowFormatError();

void WriteGroupHeader(CDocFile& file, uint16_t nTag, int nCount);
// A group header with count 0 that announces the sub-record after it.
void WriteMarker(CDocFile& file, uint16_t nTag);
// A string field holds at most 255 bytes (its count byte); longer text is cut there so that the
// count always matches the bytes that follow.
void WriteStringField(CDocFile& file, uint16_t nTag, const std::string& value);
void WriteByteField(CDocFile& file, uint16_t nTag, int value);
void WriteWordField(CDocFile& file, uint16_t nTag, int value);
void WriteDwordField(CDocFile& file, uint16_t nTag, int32_t value);
void WriteDwordField(CDocFile& file, uint16_t nTag, uint32_t value);
void WriteDoubleField(CDocFile& file, uint16_t nTag, double value);
