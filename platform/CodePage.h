#pragma once

#include <cstdint>
#include <iconv.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Windows code page of a character set. Texts stay in the file's bytes; the font sees
// characters, converted here one by one through iconv.
class CCodePage {
public:
    // Null when the system cannot convert the code page.
    static std::unique_ptr<CCodePage> ForCharSet(int32_t nCharSet);

    CCodePage(const CCodePage&) = delete;
    CCodePage& operator=(const CCodePage&) = delete;
    ~CCodePage();

    uint32_t GetCodePage() const { return m_nCodePage; }
    bool IsLeadByte(uint8_t byte) const;
    // Character codes in text order: a byte, or lead byte × 256 + trail byte. A lead byte at the
    // very end has no trail and stands alone.
    std::vector<uint32_t> SplitCharacters(std::string_view text) const;
    // Empty for a code that the code page does not define.
    std::optional<char32_t> ToUnicode(uint32_t nCharCode) const;
    // Undefined codes become U+FFFD.
    std::string ToUtf8(std::string_view text) const;
    // The bytes of a UTF-8 text in the code page; empty when a character has no code there or the
    // text is no valid UTF-8.
    std::optional<std::string> FromUtf8(std::string_view utf8) const;

private:
    CCodePage(uint32_t nCodePage, iconv_t cd, iconv_t cdFromUtf8)
        : m_nCodePage(nCodePage), m_cd(cd), m_cdFromUtf8(cdFromUtf8) {}

    uint32_t m_nCodePage;
    // Conversion state is reset at every call, so the queries stay logically const.
    mutable iconv_t m_cd;
    mutable iconv_t m_cdFromUtf8;
};
