#include "filters/bilevel/CcittEncoder.h"

#include "filters/bilevel/CcittCodes.h"

#include <cstdlib>

namespace {

// The changes of a row (positions where the colour differs from the pixel before, white before the
// first), then two at the width.
void ChangesOf(const uint8_t* pRow, uint32_t nWidth, std::vector<uint32_t>& changes) {
    changes.clear();
    bool bBlack = false;
    for (uint32_t x = 0; x < nWidth; ++x) {
        // Whole bytes of the current colour hold no change.
        const uint8_t nSame = bBlack ? 0xFF : 0x00;
        while (x % 8 == 0 && x + 8 <= nWidth && pRow[x / 8] == nSame) {
            x += 8;
        }
        if (x >= nWidth) {
            break;
        }
        const bool bPixel = (pRow[x / 8] & (0x80 >> (x % 8))) != 0;
        if (bPixel != bBlack) {
            changes.push_back(x);
            bBlack = bPixel;
        }
    }
    changes.insert(changes.end(), {nWidth, nWidth});
}

// Finds, on one line, the first change past a0 that turns the colour away from bBlack. a0 never moves
// left within a row, so the search resumes where the last one stopped: a row costs linear time in its
// changes.
class CChangeCursor {
public:
    explicit CChangeCursor(const std::vector<uint32_t>& changes) : m_changes(changes) {}

    size_t Next(int64_t a0, bool bBlack) {
        const size_t nLast = m_changes.size() - 2; // the first of the two changes at the width
        while (m_nFirstPast < nLast && int64_t{m_changes[m_nFirstPast]} <= a0) {
            ++m_nFirstPast;
        }
        // Changes before the width rise strictly, so the next one is past a0 as well.
        size_t i = m_nFirstPast;
        if (i < nLast && (i % 2 == 1) != bBlack) {
            ++i;
        }
        return i;
    }

private:
    const std::vector<uint32_t>& m_changes;
    size_t m_nFirstPast = 0;
};

const CcittCode& ModeCode(CcittMode mode) {
    return CcittModeCodes()[static_cast<size_t>(mode)];
}

} // namespace

CCcittEncoder::CCcittEncoder(CcittCoding coding, uint32_t nWidth, bool bFillBits)
    : m_coding(coding), m_nWidth(nWidth), m_bFillBits(bFillBits), m_reference({nWidth, nWidth}) {}

void CCcittEncoder::Put(uint32_t nCode, unsigned nLength, std::vector<uint8_t>& bytes) {
    // Codes are shorter than 32 bits, so they fit beside the fewer than 8 bits waiting.
    const uint64_t nMask = (uint64_t{1} << nLength) - 1;
    const uint64_t nBits = (uint64_t{m_nBits} << nLength) | (nCode & nMask);
    unsigned nCount = m_nCount + nLength;
    for (; nCount >= 8; nCount -= 8) {
        bytes.push_back(static_cast<uint8_t>(nBits >> (nCount - 8)));
    }
    m_nBits = static_cast<uint32_t>(nBits & ((uint64_t{1} << nCount) - 1));
    m_nCount = nCount;
}

void CCcittEncoder::PutRun(uint32_t nRun, bool bBlack, std::vector<uint8_t>& bytes) {
    const std::vector<CcittCode>& codes = CcittRunCodes(bBlack);
    const CcittCode& longest = codes.back(); // 2560
    for (; nRun >= 2560; nRun -= 2560) {
        Put(longest.nCode, longest.nLength, bytes);
    }
    if (nRun >= 64) {
        const CcittCode& makeUp = codes[63 + nRun / 64];
        Put(makeUp.nCode, makeUp.nLength, bytes);
        nRun %= 64;
    }
    Put(codes[nRun].nCode, codes[nRun].nLength, bytes);
}

void CCcittEncoder::PutEndOfLine(std::vector<uint8_t>& bytes) {
    if (m_bFillBits) {
        Put(0, (8 + 4 - m_nCount % 8) % 8, bytes); // the EOL then ends on a byte boundary
    }
    Put(1, 12, bytes);
}

void CCcittEncoder::EncodeTwoDimensional(std::vector<uint8_t>& bytes) {
    int64_t a0 = -1;
    bool bBlack = false;
    CChangeCursor coding(m_current);
    CChangeCursor reference(m_reference);
    while (a0 < int64_t{m_nWidth}) {
        const size_t nA1 = coding.Next(a0, bBlack);
        const uint32_t a1 = m_current[nA1];
        const size_t nB1 = reference.Next(a0, bBlack);
        const uint32_t b1 = m_reference[nB1];
        const uint32_t b2 = m_reference[nB1 + 1];
        if (b2 < a1) {
            Put(ModeCode(modePass).nCode, ModeCode(modePass).nLength, bytes);
            a0 = b2;
        } else if (std::abs(int64_t{a1} - int64_t{b1}) <= 3) {
            static constexpr CcittMode kVertical[] = {modeVL3, modeVL2, modeVL1, modeV0,
                                                      modeVR1, modeVR2, modeVR3};
            const CcittCode& code = ModeCode(kVertical[int64_t{a1} - int64_t{b1} + 3]);
            Put(code.nCode, code.nLength, bytes);
            a0 = a1;
            bBlack = !bBlack;
        } else {
            const uint32_t a2 = m_current[nA1 + 1];
            const uint32_t nStart = a0 < 0 ? 0 : static_cast<uint32_t>(a0);
            Put(ModeCode(modeHorizontal).nCode, ModeCode(modeHorizontal).nLength, bytes);
            PutRun(a1 - nStart, bBlack, bytes);
            PutRun(a2 - a1, !bBlack, bytes);
            a0 = a2;
        }
    }
}

void CCcittEncoder::UndoRow() {
    m_nBits = m_nSavedBits;
    m_nCount = m_nSavedCount;
    m_reference = m_savedReference;
}

void CCcittEncoder::EncodeRow(const uint8_t* pRow, std::vector<uint8_t>& bytes) {
    m_nSavedBits = m_nBits;
    m_nSavedCount = m_nCount;
    m_savedReference = m_reference;
    ChangesOf(pRow, m_nWidth, m_current);
    switch (m_coding) {
    case CcittCoding::t6:
        EncodeTwoDimensional(bytes);
        m_reference = m_current;
        return;
    case CcittCoding::t4:
        PutEndOfLine(bytes);
        break;
    case CcittCoding::modifiedHuffman:
        break;
    }
    uint32_t nPosition = 0;
    bool bBlack = false;
    for (size_t i = 0; nPosition < m_nWidth; ++i) {
        const uint32_t nChange = m_current[i];
        PutRun(nChange - nPosition, bBlack, bytes);
        nPosition = nChange;
        bBlack = !bBlack;
    }
    if (m_coding == CcittCoding::modifiedHuffman && m_nCount != 0) {
        Put(0, 8 - m_nCount, bytes);
    }
}

void CCcittEncoder::Finish(std::vector<uint8_t>& bytes) {
    if (m_coding == CcittCoding::t6) {
        Put(1, 12, bytes);
        Put(1, 12, bytes);
    } else if (m_coding == CcittCoding::t4) {
        for (int i = 0; i < 6; ++i) {
            Put(1, 12, bytes);
        }
    }
    if (m_nCount != 0) {
        Put(0, 8 - m_nCount, bytes);
    }
}
