#pragma once
// The strings of records as UTF-8: UTF-16 code units, little-endian (a lone surrogate becomes
// U+FFFD), or single- and double-byte texts in the code page of a character set.

#include "exchange/metafile/EmfBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A record's text, and how many of its units (code units or bytes) each character took, so that
// the values kept per unit can be summed per character.
struct CRecordText {
    std::string utf8;
    std::vector<uint32_t> unitsPerChar;
};

// nUnits code units from nOffset, which the caller has checked are all there; a 0 unit ends the text.
CRecordText DecodeUtf16(const CEmfBytes& bytes, size_t nOffset, size_t nUnits);
std::string Utf16ToUtf8(const CEmfBytes& bytes, size_t nOffset, size_t nUnits);
// nCount bytes in the code page of the Windows character set, up to a 0 byte; codes it does not
// define become U+FFFD, and without the code page on the system the bytes are read as Latin-1.
CRecordText DecodeCharSet(const CEmfBytes& bytes, size_t nOffset, size_t nCount, uint8_t nCharSet);
