#include "common/TextCut.h"

std::string CutToCharacters(std::string_view text, size_t nMaxChars) {
    size_t nChars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && nChars++ == nMaxChars)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}
