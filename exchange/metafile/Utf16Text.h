#pragma once
// UTF-16 code units of a record, little-endian, as UTF-8; a lone surrogate becomes U+FFFD.

#include "exchange/metafile/EmfBytes.h"

#include <cstddef>
#include <string>

// nUnits code units from nOffset, which the caller has checked are all there; a 0 unit ends the text.
std::string Utf16ToUtf8(const CEmfBytes& bytes, size_t nOffset, size_t nUnits);
// Single bytes of the Western code page as UTF-8.
std::string Latin1ToUtf8(const CEmfBytes& bytes, size_t nOffset, size_t nCount);
