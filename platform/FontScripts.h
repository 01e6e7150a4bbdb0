#pragma once
// The scripts of TrueType faces as the face lists show them: Windows character sets read from the
// code page ranges of a face's OS/2 table, with their names.

#include <cstdint>
#include <string>
#include <vector>

// The character sets whose code page bits are set in the first 32 bits of the range, in bit order.
// Bits of no character set (reserved, OEM, Macintosh) are passed over.
std::vector<int32_t> CharSetsOfCodePageRange(uint32_t ulCodePageRange1);

// The script name of a character set; "Other" for a set without a code page bit.
std::string ScriptName(int32_t nCharSet);

// The sets whose texts mix single bytes and lead-and-trail byte pairs: Japanese, Korean and the two
// Chinese.
bool IsDoubleByteCharSet(int32_t nCharSet);

// The set the screen writes texts in for an interface language: the double-byte set of Japanese,
// Korean and the Chinese, else the Western set.
int32_t InterfaceCharSet(int nLanguageId);
