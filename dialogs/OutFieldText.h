#pragma once
// The number fields of the output settings pages: lengths kept in 1/100 mm and shown in millimetres
// or inches with two decimals, the scale in percent and the tile overlap in whole millimetres. A
// read stores nothing itself; it gives the value or the message that refuses the text.

#include "platform/Prompter.h"

#include <cstdint>
#include <string>
#include <vector>

struct COutFieldCheck {
    bool m_bValid = true;
    uint32_t m_nMessageId = 0;
    std::vector<std::string> m_args;
};

// The tile size has inch rules of its own: shown cut at 0.01 inch, typed cut there first.
enum class OutLength { standard, tile };

// nUnit 0 millimetres, 1 inches.
std::string FormatOutLength(int32_t nHundredths, int nUnit, OutLength kind = OutLength::standard);
// A length between the bounds (1/100 mm) into nValue; else message 1610 with the bounds in the unit.
COutFieldCheck ReadOutLength(const std::string& strText, int nUnit, int32_t nMin, int32_t nMax,
                             int32_t& nValue, OutLength kind = OutLength::standard);
// Digits only (1607), 25 to 400 (1608).
COutFieldCheck ReadScale(const std::string& strText, int32_t& nScale);
// 0 to 100 mm (1608, in inches 1610), below both tile sides (1604, sides in 1/100 mm); whole mm.
COutFieldCheck ReadOverlap(const std::string& strText, int nUnit, int32_t nTileWidth, int32_t nTileHeight,
                           int32_t& nOverlap);
// The overlap as the field shows it.
std::string FormatOverlap(int32_t nOverlap, int nUnit);

// The check's message, with an exclamation icon.
void ShowFieldMessage(CPrompter& prompter, const COutFieldCheck& check);
