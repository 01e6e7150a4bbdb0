#pragma once
// What the engine knows of the screen it draws for: its size in pixels, from which an image's screen
// scale follows, and the work-space colour. The window program fills them at start-up.

#include <cstdint>

class CScreenSettings {
public:
    static CScreenSettings& Get();

    int32_t m_nWidth = 1024;
    int32_t m_nHeight = 768;
    uint32_t m_crWorkSpace = 0xABABAB; // red in the low byte
};
