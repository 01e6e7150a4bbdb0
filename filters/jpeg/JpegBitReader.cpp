/*
 * Keeps the next bits of a scan at the top of a 64-bit window, from which symbols and values are
 * taken. Fill tops the window up and stops at the first marker or the file's end. Past the
 * m_nCount bits held the window is zero, so a length has to be compared with m_nCount to notice
 * that the data ran out. Restart and MoveTo both empty the window, but only MoveTo drops the
 * buffered bytes and seeks.
 */
#include "filters/jpeg/JpegBitReader.h"

#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <unistd.h>

namespace {

constexpr size_t kInputSize = 65536;

bool IsRestart(uint8_t nMarker) {
    return nMarker >= 0xD0 && nMarker <= 0xD7;
}

bool IsCorruptMarker(uint8_t nMarker) {
    return nMarker >= 0x03 && nMarker <= 0xBF;
}

} // namespace

CJpegBitReader::CJpegBitReader(int fd, uint64_t nStart) : m_fd(fd), m_input(kInputSize) {
    MoveTo(nStart);
}

void CJpegBitReader::MoveTo(uint64_t nStart) {
    FilterRequire(lseek(m_fd, static_cast<off_t>(nStart), SEEK_SET) >= 0, FLT_ERR_READ);
    m_nFilled = 0;
    m_nPosition = 0;
    m_nBits = 0;
    m_nCount = 0;
    m_bEnded = false;
    m_nMarker = 0;
}

bool CJpegBitReader::NextByte(uint8_t& byte) {
    if (m_nPosition == m_nFilled) {
        const ssize_t nRead = ReadSome(m_fd, m_input.data(), m_input.size());
        m_nPosition = 0;
        // A failed read counts as the end, like an empty one.
        m_nFilled = nRead > 0 ? static_cast<size_t>(nRead) : 0;
        if (m_nFilled == 0) {
            return false;
        }
    }
    byte = m_input[m_nPosition++];
    return true;
}

void CJpegBitReader::Fill() {
    // Up to 56 bits held leave room for a whole byte, so 57 to 64 bits are there afterwards unless
    // the data ended.
    while (m_nCount <= 56 && !m_bEnded) {
        // The quick way for a buffered byte that can't begin a marker; 0xFF and an empty buffer
        // take the longer one below.
        if (m_nPosition < m_nFilled && m_input[m_nPosition] != 0xFF) {
            m_nBits |= uint64_t{m_input[m_nPosition++]} << (56 - m_nCount);
            m_nCount += 8;
            continue;
        }
        uint8_t byte = 0;
        if (!NextByte(byte)) {
            m_bEnded = true;
            m_nMarker = 0;
            break;
        }
        if (byte == 0xFF) {
            uint8_t next = 0xFF;
            do {
                if (!NextByte(next)) {
                    m_bEnded = true;
                    m_nMarker = 0;
                    return;
                }
            } while (next == 0xFF);
            if (next != 0) {
                FilterRequire(!IsCorruptMarker(next), FLT_ERR_CORRUPT);
                m_bEnded = true;
                m_nMarker = next;
                break;
            }
        }
        // Either plain data or the 0xFF of a stuffed pair, whose zero has just been consumed.
        m_nBits |= uint64_t{byte} << (56 - m_nCount);
        m_nCount += 8;
    }
}

// Codes longer than 8 bits: the canonical search of T.81 Annex F, on the 16 bits ahead.
uint8_t CJpegBitReader::DecodeLongCode(const JpegDecodeTable& table) {
    const int32_t nAhead = static_cast<int32_t>(m_nBits >> 48);
    for (unsigned nLength = 9; nLength <= 16; ++nLength) {
        // The top nLength bits, for length 9 a shift by 7. The shortest length whose largest code
        // isn't exceeded is the right one.
        const int32_t nCode = nAhead >> (16 - nLength);
        if (nCode <= table.maxCode[nLength]) {
            // Zeros past the end can look like a code, so the match has to lie within the bits
            // held.
            FilterRequire(nLength <= m_nCount, FLT_ERR_CORRUPT);
            m_nBits <<= nLength;
            m_nCount -= nLength;
            const int32_t nIndex = nCode + table.valueOffset[nLength];
            FilterRequire(nIndex >= 0 && nIndex < 256, FLT_ERR_CORRUPT);
            return table.symbols[static_cast<size_t>(nIndex)];
        }
    }
    throw CFilterError(FLT_ERR_CORRUPT);
}

void CJpegBitReader::Restart() {
    // Nothing of the next interval is lost here, because Fill never goes past a marker.
    m_nBits = 0;
    m_nCount = 0;
    if (m_bEnded) {
        m_bEnded = false;
        FilterRequire(m_nMarker != 0, FLT_ERR_READ);
        // Fill has already consumed this marker, so reading goes on right behind it.
        if (IsRestart(m_nMarker)) {
            return;
        }
    }
    // Bytes up to the restart marker are passed, and so are markers other than restarts.
    for (;;) {
        uint8_t byte = 0;
        FilterRequire(NextByte(byte), FLT_ERR_READ);
        if (byte != 0xFF) {
            continue;
        }
        uint8_t next = 0xFF;
        while (next == 0xFF) {
            FilterRequire(NextByte(next), FLT_ERR_READ);
        }
        if (IsRestart(next)) {
            return;
        }
        // The zero of a stuffed pair passes this check, and the search goes on.
        FilterRequire(!IsCorruptMarker(next), FLT_ERR_CORRUPT);
    }
}
