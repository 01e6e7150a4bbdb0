/*
 * Turns the text header into a FilterFileInfo and back. Parsing scans the records in file order,
 * gathers the known keywords in a CalsFields and judges them only after the last record, so
 * keywords may come in any order and a repeated one overrides the earlier value. Building blanks
 * the buffer first and then lays each text at a multiple of 128, which leaves the rest of every
 * record blank.
 */
#include "filters/PIXFCG4/CalsHeader.h"

#include "filters/bilevel/T6Page.h"
#include "filters/frame/FilterError.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kRecordSize = 128;

// A decimal number as the C library's atol reads it, from at most the first nLength characters;
// values beyond 64 bits saturate instead of overflowing.
int64_t NumberIn(std::string_view text, size_t nLength) {
    text = text.substr(0, nLength);
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i++] == '-';
    }
    int64_t nValue = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // The limit leaves room for one more digit, so the product cannot overflow; once at
        // INT64_MAX the value stays there for the remaining digits.
        nValue = nValue > (INT64_MAX - 9) / 10 ? INT64_MAX : nValue * 10 + (text[i] - '0');
    }
    return bNegative ? -nValue : nValue;
}

struct CalsFields {
    // The flags tell a missing record from one whose number reads as zero.
    bool bTypeFound = false;
    int64_t nType = 0;
    bool bSizeFound = false;
    int64_t nWidth = 0;
    int64_t nHeight = 0;
    int64_t nDensity = 0;
};

void ReadRecord(std::string_view record, CalsFields& fields) {
    const size_t nColon = record.find(':');
    if (nColon == std::string_view::npos) {
        return;
    }
    const std::string_view keyword = record.substr(0, nColon + 1);
    // Skips the colon and the character after it; the min keeps a colon in the last column from
    // making substr throw.
    const std::string_view value = record.substr(std::min(nColon + 2, record.size()));
    if (keyword == "rtype:") {
        fields.bTypeFound = true;
        fields.nType = NumberIn(value, 4);
    } else if (keyword == "rpelcnt:") {
        fields.bSizeFound = true;
        // For "002480,003508" the comma is at 6, so the width takes 6 characters and the height up
        // to 8 after it; without a comma the height stays 0 and the header is refused later.
        const size_t nComma = value.substr(0, 9).find(',');
        fields.nWidth = NumberIn(value, nComma == std::string_view::npos ? 8 : nComma);
        fields.nHeight = nComma == std::string_view::npos ? 0 : NumberIn(value.substr(nComma + 1), 8);
    } else if (keyword == "rdensty:" || keyword == "rdensity:") {
        fields.nDensity = NumberIn(value, 8);
    }
}

// Copies text without its terminating NUL.
void PutText(CalsHeaderBytes& header, size_t nAt, const char* pszText) {
    std::memcpy(header.data() + nAt, pszText, std::min(std::strlen(pszText), kRecordSize));
}

} // namespace

void ParseCalsHeader(const CalsHeaderBytes& header, FilterFileInfo& info) {
    CalsFields fields;
    for (size_t nAt = 0; nAt < kCalsHeaderSize; nAt += kRecordSize) {
        ReadRecord(std::string_view(header.data() + nAt, kRecordSize), fields);
    }
    FilterRequire(fields.bTypeFound && fields.bSizeFound, FLT_ERR_FORMAT);
    // Type 2 gets its own code, so this test must precede the one that refuses all other types.
    FilterRequire(fields.nType != 2, FLT_ERR_CALS_TYPE2);
    FilterRequire(fields.nType == 1, FLT_ERR_FORMAT);
    // atol takes a sign: a negative size is no size.
    FilterRequire(fields.nWidth > 0 && fields.nHeight > 0, FLT_ERR_FORMAT);
    // Bounds the width before the narrowing below; the height has at most eight digits and fits 32
    // bits.
    FilterRequire(fields.nWidth <= kWidestBilevelRow, FLT_ERR_UNSUPPORTED);
    info.width = static_cast<uint32_t>(fields.nWidth);
    info.height = static_cast<uint32_t>(fields.nHeight);
    // A density that the record cannot hold is unknown.
    info.dpi =
        static_cast<int16_t>(fields.nDensity >= 1 && fields.nDensity <= INT16_MAX ? fields.nDensity : 0);
    info.typeCode = FLT_TYPE_CALS_G4;
    info.pageCount = 1;
}

CalsHeaderBytes MakeCalsHeader(const FilterFileInfo& info, uint32_t nRows) {
    CalsHeaderBytes header;
    header.fill(' ');
    PutText(header, 0, "srcdocid: NONE");
    PutText(header, 128, "dstdocid: NONE");
    PutText(header, 256, "txtfilid: NONE");
    PutText(header, 384, "figid: NONE");
    PutText(header, 512, "srcgph: NONE");
    PutText(header, 640, "doccls: NONE");
    PutText(header, 768, "rtype: 1");
    PutText(header, 896, "rorient: 000,270");
    char szText[kRecordSize + 1];
    std::snprintf(szText, sizeof szText, "rpelcnt: %06ld,%06ld", static_cast<long>(info.width),
                  static_cast<long>(nRows));
    PutText(header, 1024, szText);
    std::snprintf(szText, sizeof szText, "rdensty: %04ld", static_cast<long>(info.dpi));
    PutText(header, 1152, szText);
    // The names need not end in a NUL within their fields.
    std::snprintf(szText, sizeof szText, "notes: %.*s,%.*s,%.*s,", static_cast<int>(sizeof info.make - 1),
                  info.make, static_cast<int>(sizeof info.software - 1), info.software,
                  static_cast<int>(sizeof info.model - 1), info.model);
    PutText(header, 1280, szText);
    return header;
}
