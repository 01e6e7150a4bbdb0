/*
 * Builds a GIF byte stream in memory in which a test chooses each LZW code. Construction writes
 * the screen header and the optional global table, and every later call appends to the same
 * vector, so the blocks stand in the file in call order. Codes are not checked against the table,
 * which lets a test write broken streams as easily as good ones. Trailer has to come last if the
 * file is to end properly; Bytes gives whatever has been built so far.
 */
#pragma once
// Hand-made GIF files for tests: a header, a global table, frames of explicit LZW codes.

#include <cstdint>
#include <string>
#include <vector>

class CGifWriter {
public:
    CGifWriter(uint16_t nWidth, uint16_t nHeight, int nTableBits, const char* pszSignature = "GIF89a",
               bool bGlobalTable = true) {
        // Six characters are copied whatever the string's length, so a signature must have at
        // least six.
        m_bytes.assign(pszSignature, pszSignature + 6);
        Put16(nWidth);
        Put16(nHeight);
        // The low three bits hold the table's bits less one: nTableBits 2 gives 0x81, a table of
        // four entries.
        m_bytes.push_back(static_cast<uint8_t>((bGlobalTable ? 0x80 : 0) | ((nTableBits - 1) & 7)));
        m_bytes.push_back(0);
        m_bytes.push_back(0);
        // Byte i is i * 7 cut to eight bits, so entry 3 begins at byte 9 with red 63.
        if (bGlobalTable)
            for (int i = 0; i < 3 << nTableBits; ++i)
                m_bytes.push_back(static_cast<uint8_t>(i * 7));
    }

    // One frame whose codes are packed at the widths a decoder follows; bClearFirst starts it
    // with a clear code. nSizeByte overrides the minimum code size written.
    void Frame(uint16_t nLeft, uint16_t nTop, uint16_t nWidth, uint16_t nHeight, bool bInterlaced,
               int nCodeSize, const std::vector<int>& codes, bool bEndCode = true, int nSizeByte = -1) {
        m_bytes.push_back(0x2C);
        Put16(nLeft);
        Put16(nTop);
        Put16(nWidth);
        Put16(nHeight);
        m_bytes.push_back(bInterlaced ? 0x40 : 0);
        m_bytes.push_back(static_cast<uint8_t>(nSizeByte >= 0 ? nSizeByte : nCodeSize));
        const int nClear = 1 << nCodeSize;
        // nNext follows the table a decoder would build, since the code width depends on its size.
        int nWidthBits = nCodeSize + 1, nNext = nClear + 2;
        bool bFirst = true;
        std::vector<uint8_t> data;
        uint32_t nAcc = 0;
        int nBits = 0;
        // Packs codes from the lowest bit up: at three bits, 4 then 1 give 4 | 1 << 3 = 12.
        const auto put = [&](int nCode) {
            nAcc |= static_cast<uint32_t>(nCode) << nBits;
            nBits += nWidthBits;
            while (nBits >= 8) {
                data.push_back(static_cast<uint8_t>(nAcc));
                nAcc >>= 8;
                nBits -= 8;
            }
        };
        std::vector<int> all = codes;
        if (bEndCode)
            all.push_back(nClear + 1);
        for (const int nCode : all) {
            put(nCode);
            // The clear code itself goes out at the old width; the reset applies from the code
            // after it.
            if (nCode == nClear) {
                nWidthBits = nCodeSize + 1;
                nNext = nClear + 2;
                bFirst = true;
            } else if (bFirst) {
                // The first code after a clear has no predecessor, so it adds no table entry.
                bFirst = false;
            } else if (nNext < 4096) {
                ++nNext;
                // With code size 2 the width goes from 3 to 4 when nNext reaches 8. It stops at 12
                // bits, and nNext at 4096.
                if (nNext == 1 << nWidthBits && nWidthBits < 12)
                    ++nWidthBits;
            }
        }
        if (nBits > 0)
            data.push_back(static_cast<uint8_t>(nAcc));
        // The data go out in sub-blocks of at most 255 bytes, the most a length byte can hold; the
        // zero after the loop ends the chain.
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            m_bytes.push_back(static_cast<uint8_t>(n));
            m_bytes.insert(m_bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                           data.begin() + static_cast<std::ptrdiff_t>(i + n));
        }
        m_bytes.push_back(0);
    }
    void Raw(std::vector<uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Trailer() { m_bytes.push_back(0x3B); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Put16(uint16_t v) {
        m_bytes.push_back(static_cast<uint8_t>(v));
        m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    std::vector<uint8_t> m_bytes;
};
