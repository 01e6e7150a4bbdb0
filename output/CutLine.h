#pragma once
// One condition row of the cut-line settings: which media cut one object colour or one layer, pass
// by pass.

#include <cstdint>
#include <string>
#include <vector>

class CDocFile;

class CCutLine {
public:
    // A row group without the line-kind field reads as solid.
    void Read(CDocFile& file);
    void Write(CDocFile& file) const;

    CCutLine& Assign(const CCutLine& other);
    bool Differs(const CCutLine& other) const;

    int32_t m_nIndex = 0;   // the row's position in its list; objects refer to rows by it
    std::string m_strName;  // layer name, or the colour as text
    uint32_t m_crColor = 0; // red in the low byte, then green, then blue
    int32_t m_bEnabled = 0;
    // One condition name per cutting pass; a blank or empty name skips the row in that pass.
    std::vector<std::string> m_conditions;
    int32_t m_nLineKind = 0; // 1 dashed, otherwise solid
};
