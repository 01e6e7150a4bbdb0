/*
 * Decodes a strip of CCITT fax data into packed rows in which a set bit is black. DecodeStrip
 * picks the row decoder by coding, and both row decoders pull bits through one shared position,
 * m_nBit, so each code starts where the last one ended. While painting, a row decoder lists its
 * colour changes in m_current, which then becomes the m_reference that the next two-dimensional
 * row is coded against.
 */
#include "filters/vexload/FaxDecoder.h"

#include "filters/vexload/CcittCodes.h"

#include <algorithm>

namespace {

// The two-dimensional mode codes.
enum Mode {
    pass,
    horizontal,
    vertical0,
    verticalRight1,
    verticalRight2,
    verticalRight3,
    verticalLeft1,
    verticalLeft2,
    verticalLeft3,
    endOfLine,
    invalidMode,
    endOfData
};

struct CModeCode {
    int nLength;
    uint32_t nCode;
    Mode mode;
};
constexpr CModeCode kModes[] = {
    {1, 0b1, vertical0},
    {3, 0b011, verticalRight1},
    {3, 0b010, verticalLeft1},
    {3, 0b001, horizontal},
    {4, 0b0001, pass},
    {6, 0b000011, verticalRight2},
    {6, 0b000010, verticalLeft2},
    {7, 0b0000011, verticalRight3},
    {7, 0b0000010, verticalLeft3},
};
// Indexed by Mode, so it must follow the order of the enum; the two leading zeros only fill the
// places of pass and horizontal.
constexpr int kVerticalOffset[] = {0, 0, 0, 1, 2, 3, -1, -2, -3};

} // namespace

// Takes bits from the highest of each byte down: bit 10 is byte 1 shifted right by 5. At the end
// it gives -1 and does not advance.
int CFaxDecoder::Bit() {
    if (m_nBit >= 8 * m_pData->size())
        return -1;
    const int b = ((*m_pData)[m_nBit / 8] >> (7 - m_nBit % 8)) & 1;
    ++m_nBit;
    return b;
}

// Lengthens the code bit by bit until the table knows it, which works because no code is the
// beginning of another.
int CFaxDecoder::ReadCode(bool bBlack) {
    uint32_t nCode = 0;
    for (int nLength = 1;; ++nLength) {
        const int b = Bit();
        if (b < 0)
            return kEnd;
        // Past the longest code only the zeros that may fill up to an end of line are allowed.
        if (nLength > CcittCodes::kMaxLength) {
            if (b == 1)
                return CcittCodes::kEndOfLine;
            continue;
        }
        nCode = (nCode << 1) | static_cast<uint32_t>(b);
        const int nRun = CcittCodes::Lookup(bBlack, nLength, nCode);
        if (nRun != CcittCodes::kNoCode)
            return nRun;
        if (nLength == CcittCodes::kMaxLength && nCode != 0)
            return kInvalid;
    }
}

// Adds up make-up codes, multiples of 64, until a terminating code below 64 closes the run: 200 is
// 192 + 8.
int CFaxDecoder::ReadRun(bool bBlack) {
    int nTotal = 0;
    for (;;) {
        const int nRun = ReadCode(bBlack);
        if (nRun < 0)
            return nRun;
        // The cap keeps a long chain of make-up codes from overflowing the int.
        nTotal = std::min(nTotal + nRun, 1 << 24);
        if (nRun < 64)
            return nTotal;
    }
}

bool CFaxDecoder::AtEndOfLine() {
    const size_t nStart = m_nBit;
    int nZeros = 0;
    for (int b = Bit(); b == 0; b = Bit())
        ++nZeros;
    // The loop also stops when the data runs out, so the last bit read is looked at again: only a
    // one ends the code. Otherwise the position goes back, as if nothing had been read.
    if (nZeros >= 11 && m_nBit <= 8 * m_pData->size() &&
        ((*m_pData)[(m_nBit - 1) / 8] >> (7 - (m_nBit - 1) % 8) & 1))
        return true;
    m_nBit = nStart;
    return false;
}

// Only sets bits, so rows must come in zeroed. From 6 to 10 it sets 0x03 in the first byte and
// 0xC0 in the second.
void CFaxDecoder::Paint(uint8_t* pRow, uint32_t nFrom, uint32_t nTo) const {
    nTo = std::min(nTo, m_nWidth);
    for (uint32_t x = nFrom; x < nTo; ++x)
        pRow[x / 8] = static_cast<uint8_t>(pRow[x / 8] | (0x80 >> (x % 8)));
}

int CFaxDecoder::DecodeOneDimensional(uint8_t* pRow, bool bSkipLeadingEol) {
    m_current.clear();
    uint32_t nPos = 0;
    bool bBlack = false, bAnyRun = false;
    while (nPos < m_nWidth) {
        const int nRun = ReadRun(bBlack);
        if (nRun == CcittCodes::kEndOfLine) {
            if (bSkipLeadingEol && !bAnyRun)
                continue;
            return m_coding == Coding::modifiedHuffman ? eolInModifiedHuffman : badData;
        }
        if (nRun < 0)
            return badData;
        bAnyRun = true;
        const uint32_t nEnd = std::min<uint32_t>(nPos + static_cast<uint32_t>(nRun), m_nWidth);
        if (bBlack)
            Paint(pRow, nPos, nEnd);
        nPos = nEnd;
        // Zero-length runs are recorded too: a row starting black lists a change at 0, which keeps
        // even entries white to black. A change at the width is left out, since changeAt supplies
        // it.
        if (nPos < m_nWidth)
            m_current.push_back(nPos);
        bBlack = !bBlack;
    }
    return ok;
}

int CFaxDecoder::ReadMode() {
    uint32_t nCode = 0;
    for (int nLength = 1; nLength <= 7; ++nLength) {
        const int b = Bit();
        if (b < 0)
            return endOfData;
        nCode = (nCode << 1) | static_cast<uint32_t>(b);
        for (const CModeCode& m : kModes)
            if (m.nLength == nLength && m.nCode == nCode)
                return m.mode;
    }
    return invalidMode;
}

int CFaxDecoder::DecodeTwoDimensional(uint8_t* pRow) {
    m_current.clear();
    // Starts left of the first pixel, so that a reference change at 0 still counts as right of a0.
    int64_t a0 = -1;
    bool bBlack = false;
    size_t nRef = 0;
    const auto changeAt = [&](size_t i) { return i < m_reference.size() ? m_reference[i] : m_nWidth; };
    while (a0 < static_cast<int64_t>(m_nWidth)) {
        // b1: the first change of the reference row right of a0 towards the other colour; even
        // changes turn white to black. a0 only grows, so the search goes on from where it was.
        while (nRef < m_reference.size() && static_cast<int64_t>(m_reference[nRef]) <= a0)
            ++nRef;
        const size_t i = (nRef % 2 == 1) != bBlack ? nRef + 1 : nRef;
        const uint32_t b1 = changeAt(i), b2 = changeAt(i + 1);
        const uint32_t nStart = static_cast<uint32_t>(std::max<int64_t>(a0, 0));
        const int nMode = ReadMode();
        if (nMode == pass) {
            if (bBlack)
                Paint(pRow, nStart, b2);
            // The colour stays and no change is recorded, so the run goes on past b2.
            a0 = b2;
        } else if (nMode == horizontal) {
            const int r1 = ReadRun(bBlack);
            const int r2 = r1 < 0 ? r1 : ReadRun(!bBlack);
            if (r1 < 0 || r2 < 0)
                return badData;
            const uint32_t a1 = std::min<uint32_t>(nStart + static_cast<uint32_t>(r1), m_nWidth);
            const uint32_t a2 = std::min<uint32_t>(a1 + static_cast<uint32_t>(r2), m_nWidth);
            // Of the two runs only the black one is painted: from white at 10, runs of 4 and 3
            // paint 14 to 16.
            Paint(pRow, bBlack ? nStart : a1, bBlack ? a1 : a2);
            for (const uint32_t c : {a1, a2})
                if (c < m_nWidth)
                    m_current.push_back(c);
            a0 = a2;
        } else if (nMode >= vertical0 && nMode <= verticalLeft3) {
            const int64_t a1 = static_cast<int64_t>(b1) + kVerticalOffset[nMode];
            // Changes may not run backwards, because the search for b1 relies on an ascending
            // reference row.
            if (a1 < a0 || a1 < 0 || a1 > static_cast<int64_t>(m_nWidth))
                return badData;
            if (bBlack)
                Paint(pRow, nStart, static_cast<uint32_t>(a1));
            if (a1 < static_cast<int64_t>(m_nWidth))
                m_current.push_back(static_cast<uint32_t>(a1));
            a0 = a1;
            bBlack = !bBlack;
        } else {
            return badData;
        }
    }
    return ok;
}

int CFaxDecoder::DecodeStrip(const std::vector<uint8_t>& data, std::vector<uint8_t>& rows, size_t nRowBytes) {
    m_pData = &data;
    m_nBit = 0;
    for (size_t nOffset = 0; nOffset < rows.size(); nOffset += nRowBytes) {
        uint8_t* pRow = rows.data() + nOffset;
        int nResult = ok;
        switch (m_coding) {
        case Coding::modifiedHuffman:
            nResult = DecodeOneDimensional(pRow, false);
            // Each row of this coding starts on a byte boundary: a row ending after 13 bits moves
            // on to bit 16.
            m_nBit = (m_nBit + 7) / 8 * 8;
            break;
        case Coding::t4OneDimensional:
            nResult = DecodeOneDimensional(pRow, true);
            break;
        case Coding::t4TwoDimensional: {
            if (!AtEndOfLine()) {
                // The empty list makes this row an all-white reference for the next one.
                m_current.clear(); // left white
                break;
            }
            const int nTag = Bit();
            if (nTag < 0)
                return badData;
            // Tag 0 means two-dimensional coding, which needs a row before it.
            if (nTag == 0 && m_bFirstRow)
                return badData;
            nResult = nTag == 1 ? DecodeOneDimensional(pRow, false) : DecodeTwoDimensional(pRow);
            break;
        }
        case Coding::t6:
            nResult = DecodeTwoDimensional(pRow);
            break;
        }
        if (nResult != ok)
            return nResult;
        // The old reference lands in m_current, which each path above clears before filling it.
        m_reference.swap(m_current);
        m_bFirstRow = false;
    }
    return ok;
}
