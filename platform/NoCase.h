#pragma once
// Comparison of section and key names, which are matched without regard to ASCII case (bytes above
// 0x7F are compared as they are, as the files hold code-page text).

#include <algorithm>
#include <string_view>

inline char FoldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAsciiCase(x) == FoldAsciiCase(y);
           });
}

struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(FoldAsciiCase(x)) <
                   static_cast<unsigned char>(FoldAsciiCase(y));
        });
    }
};
