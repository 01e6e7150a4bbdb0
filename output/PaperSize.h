#pragma once
// One paper entry: a standard size of the paper table or a user size, in hundredths of a millimetre.

#include <cstdint>
#include <string>
#include <string_view>

class CPaperSize {
public:
    CPaperSize& Assign(const CPaperSize& other);
    bool Differs(const CPaperSize& other) const;

    // The text form "name,width,height" that the profile keeps; the id is not part of it.
    std::string Format() const;
    // Reads the text form. On failure the fields keep what was stored before the failing step.
    bool Parse(std::string_view text);

    int32_t m_nId = 0; // string id of the name, 0 when unset
    std::string m_strName;
    int32_t m_nWidth = 21000;
    int32_t m_nHeight = 29700;
};
