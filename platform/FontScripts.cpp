/*
 * Maps between code page bits, character sets and script names. One table serves both
 * CharSetsOfCodePageRange and ScriptName, so a row added there reaches both; the double-byte and
 * language tests keep their own lists.
 */
#include "platform/FontScripts.h"

#include <algorithm>
#include <array>

namespace {

struct CCodePageBit {
    int nBit;
    int32_t nCharSet;
    const char* pszScript;
};

// Row order is the order of the resulting sets, so rows stay sorted by bit. Bits without a row are
// ignored.
constexpr std::array kCodePageBits{
    CCodePageBit{0, 0, "Western"},         CCodePageBit{1, 238, "Central European"},
    CCodePageBit{2, 204, "Cyrillic"},      CCodePageBit{3, 161, "Greek"},
    CCodePageBit{4, 162, "Turkish"},       CCodePageBit{5, 177, "Hebrew"},
    CCodePageBit{6, 178, "Arabic"},        CCodePageBit{7, 186, "Baltic"},
    CCodePageBit{8, 163, "Vietnamese"},    CCodePageBit{16, 222, "Thai"},
    CCodePageBit{17, 128, "Japanese"},     CCodePageBit{18, 134, "Simplified Chinese"},
    CCodePageBit{19, 129, "Korean"},       CCodePageBit{20, 136, "Traditional Chinese"},
    CCodePageBit{21, 130, "Korean Johab"}, CCodePageBit{31, 2, "Symbol"},
};

} // namespace

// For 0x20001 bits 0 and 17 are set, giving {0, 128}; a range of 0 gives an empty list.
std::vector<int32_t> CharSetsOfCodePageRange(uint32_t ulCodePageRange1) {
    std::vector<int32_t> charSets;
    for (const CCodePageBit& bit : kCodePageBits)
        if ((ulCodePageRange1 >> bit.nBit) & 1u)
            charSets.push_back(bit.nCharSet);
    return charSets;
}

std::string ScriptName(int32_t nCharSet) {
    const auto* it = std::find_if(kCodePageBits.begin(), kCodePageBits.end(),
                                  [nCharSet](const CCodePageBit& bit) { return bit.nCharSet == nCharSet; });
    return it != kCodePageBits.end() ? it->pszScript : "Other";
}

bool IsDoubleByteCharSet(int32_t nCharSet) {
    // Set 130 has a table row but does not count as double-byte here.
    return nCharSet == 128 || nCharSet == 129 || nCharSet == 134 || nCharSet == 136;
}

int32_t InterfaceCharSet(int nLanguageId) {
    // Whole ids are compared, so an unlisted regional variant falls through to 0.
    switch (nLanguageId) {
    case 1041:
        return 128;
    case 1042:
        return 129;
    case 2052:
    case 4100:
        return 134;
    case 1028:
    case 3076:
        return 136;
    default:
        return 0;
    }
}
