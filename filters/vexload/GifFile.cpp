/*
 * Decodes a GIF from a buffered file into a single bitmap that takes its palette from the global
 * colour table. Decode walks the blocks up to the trailer; for an image, DecodeFrame turns the LZW
 * codes that ReadCode cuts from the sub-blocks into colour indices, which PutPixel places and
 * clips. The frame's fields must be set before DecodeFrame runs, because PutPixel advances the
 * position from them and raises m_bFrameFull. ReadCode and SkipSubBlocks share m_bEndOfData, so
 * that once one has met the empty closing sub-block the other does not read past it.
 */
#include "filters/vexload/GifFile.h"

#include "platform/file/BufferedFile.h"

#include <cstring>

namespace {

constexpr int kPrefixBytes = 128; // some files carry a header of their own in front
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};
constexpr int kMaxCodes = 4096;

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

// Reads at the current position and accepts only files with a global colour table, since Decode
// has no other source for the palette.
int CGifFile::ReadHeader(CBufferedFile& file, uint8_t (&header)[13]) {
    if (file.ReadBlock(header, sizeof header) != sizeof header)
        return readFailed;
    if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0)
        return notGif;
    return (header[10] & 0x80) ? ok : notGif;
}

int CGifFile::Decode(CBufferedFile& file) {
    m_pFile = &file;
    uint8_t header[13];
    int nResult = ReadHeader(file, header);
    if (nResult == notGif) {
        // A first header cut short is not retried but goes out as readFailed below. After a
        // successful retry the file stands right behind the second header, where the colour table
        // is read.
        file.Seek(kPrefixBytes, CBufferedFile::begin);
        if (ReadHeader(file, header) != ok)
            return notGif;
        nResult = ok;
    }
    if (nResult != ok)
        return nResult;
    m_nScreenWidth = Le16(header + 6);
    m_nScreenHeight = Le16(header + 8);
    const int n = header[10] & 7;
    // The table has 2 to 256 colours and the depth is the smallest of 1, 4 and 8 bits that holds
    // them: n = 2 means 8 colours, so 4 bits and 16 palette entries, of which the first 8 are set.
    m_nBitCount = n == 0 ? 1 : n <= 3 ? 4 : 8;
    const int nColors = 1 << (n + 1);
    if (!m_block.Allocate(m_nScreenWidth, m_nScreenHeight, m_nBitCount, 1 << m_nBitCount))
        return m_nScreenWidth == 0 || m_nScreenHeight == 0 ? badData : noMemory;
    uint8_t table[3 * 256];
    if (file.ReadBlock(table, 3 * static_cast<size_t>(nColors)) != 3 * static_cast<size_t>(nColors))
        return readFailed;
    for (int i = 0; i < nColors; ++i)
        m_block.SetColor(i, table[3 * i], table[3 * i + 1], table[3 * i + 2]);
    if (!file.BeginBuffering(false))
        return noMemory;
    for (;;) {
        const int nIntroducer = file.GetByte();
        if (nIntroducer < 0)
            return readFailed;
        if (nIntroducer == 0x3B)
            return ok;
        if (nIntroducer == 0x21) {
            if (file.GetByte() < 0)
                return readFailed;
            // An earlier frame leaves the flag set, and SkipSubBlocks does nothing while it is.
            // Afterwards it is set only if the closing sub-block was reached, which tells success
            // from a failed read.
            m_bEndOfData = false;
            SkipSubBlocks();
            if (!m_bEndOfData)
                return readFailed;
            continue;
        }
        if (nIntroducer != 0x2C)
            return notGif;
        uint8_t descriptor[9];
        for (uint8_t& b : descriptor) {
            const int v = file.GetByte();
            if (v < 0)
                return readFailed;
            b = static_cast<uint8_t>(v);
        }
        m_nLeft = Le16(descriptor);
        m_nTop = Le16(descriptor + 2);
        m_nWidth = Le16(descriptor + 4);
        m_nHeight = Le16(descriptor + 6);
        const uint8_t nPacked = descriptor[8];
        if (nPacked & 0x80) {
            // A local colour table is passed over, not used. Size bits of 1 mean 4 colours, so 3
            // << 2 = 12 bytes.
            for (int i = 0, nSkip = 3 << ((nPacked & 7) + 1); i < nSkip; ++i)
                if (file.GetByte() < 0)
                    return readFailed;
        }
        m_bInterlaced = (nPacked & 0x40) != 0;
        m_nColumn = m_nRow = m_nPass = 0;
        // A frame without pixels draws nothing; only its data are passed over.
        m_bFrameFull = m_nWidth == 0 || m_nHeight == 0;
        const int nFrame = DecodeFrame();
        if (nFrame != ok)
            return nFrame;
    }
}

void CGifFile::ResetCodes() {
    m_nNext = m_nClear + 2;
    m_nCodeWidth = m_nCodeSize + 1;
}

void CGifFile::SkipSubBlocks() {
    while (!m_bEndOfData) {
        const int nSize = m_pFile->GetByte();
        if (nSize <= 0) {
            m_bEndOfData = nSize == 0;
            return;
        }
        for (int i = 0; i < nSize; ++i)
            if (m_pFile->GetByte() < 0)
                return;
    }
}

// Cuts the next m_nCodeWidth bits, lowest first, from the window. A code of 12 bits at bit offset
// 7 ends at bit 19, so the four-byte word is wide enough. A refill moves the unread bytes to the
// front; at most 3 are left when a sub-block of up to 255 bytes is appended, which the window can
// hold.
int CGifFile::ReadCode() {
    int nAhead = m_nLoaded - m_nBitPos / 8;
    while (nAhead < 4 && !m_bEndOfData) {
        std::memmove(m_window.data(), m_window.data() + m_nBitPos / 8, static_cast<size_t>(nAhead));
        m_nLoaded = nAhead;
        m_nBitPos %= 8;
        const int nSize = m_pFile->GetByte();
        if (nSize < 0)
            return -1;
        if (nSize == 0) {
            m_bEndOfData = true;
            break;
        }
        for (int i = 0; i < nSize; ++i) {
            const int b = m_pFile->GetByte();
            if (b < 0)
                return -1;
            m_window[static_cast<size_t>(m_nLoaded++)] = static_cast<uint8_t>(b);
        }
        nAhead = m_nLoaded - m_nBitPos / 8;
    }
    if (m_nLoaded * 8 - m_nBitPos < m_nCodeWidth)
        return -2;
    const uint8_t* p = m_window.data() + m_nBitPos / 8;
    // The bytes past the loaded ones are zero, so the word never takes stale data.
    uint32_t nWord = 0;
    for (int i = 0; i < 4 && p + i < m_window.data() + m_nLoaded; ++i)
        nWord |= static_cast<uint32_t>(p[i]) << (8 * i);
    // With m_nBitPos at 13 and a width of 9, the word starts at byte 1 and is shifted right by 5.
    const int nCode = static_cast<int>((nWord >> (m_nBitPos % 8)) & ((1u << m_nCodeWidth) - 1));
    m_nBitPos += m_nCodeWidth;
    return nCode;
}

void CGifFile::PutPixel(int nIndex) {
    if (m_bFrameFull)
        return;
    const int32_t x = m_nLeft + m_nColumn, y = m_nTop + m_nRow;
    if (x < m_nScreenWidth && y < m_nScreenHeight) {
        uint8_t* pRow = m_block.RowFromTop(y);
        switch (m_nBitCount) {
        case 1:
            if (nIndex)
                pRow[x / 8] = static_cast<uint8_t>(pRow[x / 8] | (0x80 >> (x % 8)));
            break;
        case 4:
            pRow[x / 2] = static_cast<uint8_t>(pRow[x / 2] | ((nIndex & 15) << (x % 2 == 0 ? 4 : 0)));
            break;
        default:
            pRow[x] = static_cast<uint8_t>(nIndex);
            break;
        }
    }
    // The position moves on for clipped pixels too; otherwise those after them would land in the
    // wrong place.
    if (++m_nColumn < m_nWidth)
        return;
    m_nColumn = 0;
    if (!m_bInterlaced) {
        m_bFrameFull = ++m_nRow >= m_nHeight;
        return;
    }
    m_nRow += kPassStep[m_nPass];
    // A loop, because in low frames whole passes have no rows. A height of 10 gives the rows 0, 8,
    // 4, 2, 6, 1, 3, 5, 7, 9; a height of 1 falls through all passes after row 0.
    while (m_nRow >= m_nHeight) {
        if (++m_nPass >= 4) {
            m_bFrameFull = true;
            return;
        }
        m_nRow = kPassStart[m_nPass];
    }
}

int CGifFile::DecodeFrame() {
    const int nSize = m_pFile->GetByte();
    if (nSize < 0)
        return readFailed;
    if (nSize < 2 || nSize > 8)
        return notGif;
    m_nCodeSize = nSize;
    m_nClear = 1 << nSize;
    m_nEnd = m_nClear + 1;
    ResetCodes();
    m_nLoaded = m_nBitPos = 0;
    m_window.fill(0);
    m_bEndOfData = false;
    bool bFirst = true;
    int nPrevious = 0, nFirstChar = 0;
    for (;;) {
        const int nCode = ReadCode();
        if (nCode == -1)
            return readFailed;
        if (nCode == -2 || nCode == m_nEnd || m_bFrameFull)
            break;
        if (nCode == m_nClear) {
            ResetCodes();
            bFirst = true;
            continue;
        }
        // The first code after a clear has no predecessor, so it must be a plain colour index and
        // adds no table entry.
        if (bFirst) {
            if (nCode > m_nClear)
                return badData;
            PutPixel(nCode);
            nPrevious = nFirstChar = nCode;
            bFirst = false;
            continue;
        }
        if (nCode > m_nNext || (nCode == m_nNext && m_nNext >= kMaxCodes))
            return badData;
        int nTop = 0;
        int nCur = nCode;
        // The code may name the entry that this very step creates: the previous string followed by
        // its own first character. That character is stacked first, so it comes out last.
        if (nCode == m_nNext) {
            m_stack[static_cast<size_t>(nTop++)] = static_cast<uint8_t>(nFirstChar);
            nCur = nPrevious;
        }
        // A prefix is always a lower code than its entry, so the walk ends at a plain index. It
        // yields the string from back to front, hence the stack.
        while (nCur >= m_nClear + 2) {
            m_stack[static_cast<size_t>(nTop++)] = m_suffix[static_cast<size_t>(nCur)];
            nCur = m_prefix[static_cast<size_t>(nCur)];
        }
        nFirstChar = nCur;
        PutPixel(nCur);
        while (nTop > 0)
            PutPixel(m_stack[static_cast<size_t>(--nTop)]);
        if (m_nNext < kMaxCodes) {
            m_prefix[static_cast<size_t>(m_nNext)] = static_cast<uint16_t>(nPrevious);
            m_suffix[static_cast<size_t>(m_nNext)] = static_cast<uint8_t>(nFirstChar);
            ++m_nNext;
            // The width grows as soon as the next free code needs another bit: at 512, 9 bits
            // become 10. A full table stays as it is until a clear code.
            if (m_nNext == (1 << m_nCodeWidth) && m_nCodeWidth < 12)
                ++m_nCodeWidth;
        }
        nPrevious = nCode;
    }
    // ReadCode takes sub-blocks whole, so the file stands at a size byte or behind the closing
    // one, even when the frame was full early.
    SkipSubBlocks();
    return ok;
}
