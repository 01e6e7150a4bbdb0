/*
 * Gathers equal bytes into runs, even across row ends, and writes a run when a different byte
 * arrives, when it reaches 65536 or on Flush. Without a Flush after the last row the open run
 * would be lost.
 */
#include "filters/PIXFSUN/SunRunCoder.h"

void PutSunRun(size_t nLength, uint8_t value, std::vector<uint8_t>& coded) {
    // The count byte holds the length minus 1, so one code covers at most 256 bytes: a run of 600
    // becomes two full codes and one of 88 with count 87.
    for (; nLength >= 256; nLength -= 256) {
        coded.insert(coded.end(), {128, 255, value});
    }
    if (nLength == 0) {
        return;
    }
    if (value == 128) {
        if (nLength == 1) {
            coded.insert(coded.end(), {128, 0});
        } else {
            coded.insert(coded.end(), {128, static_cast<uint8_t>(nLength - 1), 128});
        }
    } else if (nLength <= 2) {
        // One or two plain bytes are shorter than the three-byte code.
        coded.insert(coded.end(), nLength, value);
    } else {
        coded.insert(coded.end(), {128, static_cast<uint8_t>(nLength - 1), value});
    }
}

void CSunRunEncoder::Take(uint8_t byte, std::vector<uint8_t>& coded) {
    if (byte == m_nValue) {
        if (++m_nLength == 65536) {
            PutSunRun(m_nLength, byte, coded);
            m_nLength = 0;
        }
        return;
    }
    Flush(coded);
    m_nValue = byte;
    m_nLength = 1;
}

void CSunRunEncoder::EncodeRow(const uint8_t* pRow, size_t nRowBytes, size_t nStride,
                               std::vector<uint8_t>& coded) {
    for (size_t i = 0; i < nStride; ++i) {
        Take(pRow[i < nRowBytes ? i : nRowBytes - 1], coded);
    }
}

void CSunRunEncoder::Flush(std::vector<uint8_t>& coded) {
    if (m_nLength > 0) {
        PutSunRun(m_nLength, static_cast<uint8_t>(m_nValue), coded);
        m_nLength = 0;
    }
}
