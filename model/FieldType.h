#pragma once

#include <cstdint>

// Value type byte of a tagged field header.
enum FieldType : uint8_t {
    ftGroup = 0,  // no value; the count is the number of fields directly in the group
    ftByte = 1,   // 1 byte
    ftWord = 2,   // 2 bytes
    ftDword = 3,  // 4 bytes
    ftDouble = 4, // count doubles of 8 bytes
    ftString = 5, // count bytes of text, no terminator
};
