#pragma once

#include <cstdint>
#include <string>

class CDocFile;

// A named layer of the document; objects refer to it by name and by its position in the layer table.
class CLayer {
public:
    // Reads one layer record; a malformed record or a pending user abort raises CNotSupportedException.
    void Read(CDocFile& file);
    // A name that a record cannot hold (empty, or longer than 255 bytes) raises CNotSupportedException.
    void Write(CDocFile& file) const;

    std::string m_strName;
    int32_t m_nColorIndex = 0; // DXF colour number 0..255
    uint32_t m_crColor = 0;    // red in the low byte, then green, then blue
    int32_t m_nFlag = 0;       // switched on in the DXF source; the document file stores 0
};
