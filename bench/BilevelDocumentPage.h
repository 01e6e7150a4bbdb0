#pragma once
// A document-like bilevel page at 300 dpi on A4: lines of "text", words of random length on a white
// page, with margins and paragraph gaps. Black is 1.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

constexpr uint32_t kDocumentWidth = 2480;
constexpr uint32_t kDocumentHeight = 3508;
constexpr uint32_t kDocumentRowBytes = (kDocumentWidth + 7) / 8;

inline std::vector<uint8_t> DocumentPage(std::mt19937& random) {
    std::vector<uint8_t> page(size_t{kDocumentRowBytes} * kDocumentHeight, 0);
    for (uint32_t nLine = 300; nLine + 40 < kDocumentHeight - 300;
         nLine += 60 + (random() % 8 == 0 ? 60 : 0)) {
        uint32_t x = 250;
        while (x < kDocumentWidth - 250) {
            const uint32_t nWord = 40 + random() % 200;
            for (uint32_t y = nLine; y < nLine + 36; ++y) {
                for (uint32_t i = x; i < std::min(x + nWord, kDocumentWidth - 250); ++i) {
                    if ((random() % 3) != 0) {
                        page[size_t{y} * kDocumentRowBytes + i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
                    }
                }
            }
            x += nWord + 30 + random() % 20;
        }
    }
    return page;
}
