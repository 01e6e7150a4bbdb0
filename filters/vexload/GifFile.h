#pragma once
// The GIF decoder: every image of a GIF87a or GIF89a file drawn into one bitmap of the logical
// screen's size, with the global colour table as palette at 1, 4 or 8 bits per pixel. Its state
// lives in the object, one per call.

#include "filters/vexload/DibBlockBuilder.h"

#include <array>
#include <cstdint>

class CBufferedFile;

class CGifFile {
public:
    // The decoder's own codes, mapped to the library's by the caller.
    enum Result { ok = 0, noMemory = 1, badData = 2, notGif = 3, readFailed = 4 };

    int Decode(CBufferedFile& file);
    CDibBlockBuilder& Block() { return m_block; }

private:
    int ReadHeader(CBufferedFile& file, uint8_t (&header)[13]);
    int DecodeFrame();
    void ResetCodes();
    // The next code; -1 when the file fails, -2 when the data hold no whole code more.
    int ReadCode();
    void SkipSubBlocks();
    void PutPixel(int nIndex);

    CBufferedFile* m_pFile = nullptr;
    CDibBlockBuilder m_block;
    int32_t m_nScreenWidth = 0, m_nScreenHeight = 0;
    int m_nBitCount = 0;
    // The frame.
    int32_t m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0;
    bool m_bInterlaced = false;
    int32_t m_nColumn = 0, m_nRow = 0;
    int m_nPass = 0;
    bool m_bFrameFull = false;
    // The code stream.
    int m_nCodeSize = 0, m_nClear = 0, m_nEnd = 0, m_nNext = 0, m_nCodeWidth = 0;
    std::array<uint16_t, 4096> m_prefix{};
    std::array<uint8_t, 4096> m_suffix{};
    std::array<uint8_t, 4097> m_stack{};
    std::array<uint8_t, 4 + 255 + 4> m_window{};
    int m_nLoaded = 0;
    int m_nBitPos = 0;
    bool m_bEndOfData = false;
};
