#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A face as a face list offers it: a family of TrueType files by its Windows family name.
struct CFontFace {
    std::string m_strName;           // UTF-8; an "@" in front marks the vertical form
    std::vector<int32_t> m_charSets; // the character sets of its scripts, each once
    double m_dAspect = 1.0;          // average character width ÷ cell height of its regular file

    bool operator==(const CFontFace&) const = default;
};
