/*
 * Turns a stream of variable-length CCITT codes into packed rows, one for each DecodeRow call
 * after Start. Bits go from the source through Refill into a 64-bit buffer; Peek looks at them
 * without consuming, and Skip drops them once a table lookup has given the code's length. A row is
 * first built as a list of colour-change positions in m_current, then painted by StoreRow and kept
 * as the reference for the next T.6 row. Rows therefore have to be decoded in order.
 */
#include "filters/bilevel/CcittDecoder.h"

#include "filters/FilterFileInfo.h"
#include "filters/bilevel/CcittCodes.h"
#include "filters/frame/FilterError.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

// Must be at least the length of the longest run code, because BuildLookup shifts by the
// difference.
constexpr unsigned kRunBits = 13;
constexpr unsigned kModeBits = 7;
constexpr uint32_t kEndOfLine = 1; // eleven zeros and a one, in 12 bits

struct Lookup {
    uint8_t nLength = 0; // 0: no code starts with these bits
    int16_t nValue = 0;
};

// Indexes codes by the next kBits bits, so one read finds a code of any length. A code fills every
// entry that starts with it: with 13 bits, the 4-bit code 0111 fills entries 3584 to 4095.
template <unsigned kBits> std::array<Lookup, 1u << kBits> BuildLookup(const std::vector<CcittCode>& codes) {
    std::array<Lookup, 1u << kBits> table{};
    for (const CcittCode& code : codes) {
        const unsigned nShift = kBits - code.nLength;
        for (uint32_t nFill = 0; nFill < (1u << nShift); ++nFill) {
            table[(uint32_t{code.nCode} << nShift) | nFill] = Lookup{code.nLength, code.nRun};
        }
    }
    return table;
}

const std::array<Lookup, 1u << kRunBits>& RunLookup(bool bBlack) {
    static const auto white = BuildLookup<kRunBits>(CcittRunCodes(false));
    static const auto black = BuildLookup<kRunBits>(CcittRunCodes(true));
    return bBlack ? black : white;
}

const std::array<Lookup, 1u << kModeBits>& ModeLookup() {
    static const auto modes = BuildLookup<kModeBits>(CcittModeCodes());
    return modes;
}

} // namespace

CCcittDecoder::CCcittDecoder(CcittCoding coding, uint32_t nWidth) : m_coding(coding), m_nWidth(nWidth) {}

void CCcittDecoder::Start(ICodedBytes& source, CcittDataEnd end) {
    m_pSource = &source;
    m_nBits = 0;
    m_nCount = 0;
    m_bPadded = end == CcittDataEnd::exact;
    m_bEnded = false;
    m_reference.assign({m_nWidth, m_nWidth});
}

uint32_t CCcittDecoder::Peek(unsigned nBits) {
    if (m_nCount < nBits) {
        Refill(nBits);
    }
    // Bits already skipped stay above m_nCount in the buffer; the mask removes them.
    return static_cast<uint32_t>(m_nBits >> (m_nCount - nBits)) & ((1u << nBits) - 1);
}

// Takes bytes while they fit, at least until nBits are held.
void CCcittDecoder::Refill(unsigned nBits) {
    // At 48 bits or fewer, even the 16 padding bits still fit in the 64.
    while (m_nCount <= 48) {
        uint8_t byte = 0;
        if (!m_pSource->Take(byte)) {
            // The end of the data matters only once the bits still held are too few for this
            // request.
            if (m_nCount >= nBits) {
                return;
            }
            // Two zero bytes, once, let the last codes be looked at whole.
            FilterRequire(!m_bPadded, FLT_ERR_READ);
            m_bPadded = true;
            m_nBits <<= 16;
            m_nCount += 16;
            continue;
        }
        m_nBits = (m_nBits << 8) | byte;
        m_nCount += 8;
    }
}

// Adds make-up codes until a terminating code below 64 closes the run: 200 pixels come as 192 and
// then 8. Checking the width after each code stops an endless chain of make-up codes.
uint32_t CCcittDecoder::DecodeRun(bool bBlack) {
    const auto& lookup = RunLookup(bBlack);
    uint32_t nRun = 0;
    for (;;) {
        const Lookup& code = lookup[Peek(kRunBits)];
        FilterRequire(code.nLength != 0, FLT_ERR_CORRUPT);
        Skip(code.nLength);
        nRun += static_cast<uint32_t>(code.nValue);
        FilterRequire(nRun <= m_nWidth, FLT_ERR_CORRUPT);
        if (code.nValue < 64) {
            return nRun;
        }
    }
}

bool CCcittDecoder::AtEndOfLine() {
    return Peek(12) == kEndOfLine;
}

// Runs alternate from white, so a row that starts black has a white run of 0 first. Even entries
// of m_current are thus changes to black: runs 3, 4, 3 at width 10 give 3, 7, 10.
void CCcittDecoder::DecodeOneDimensional() {
    uint32_t nPosition = 0;
    bool bBlack = false;
    while (nPosition < m_nWidth) {
        nPosition += DecodeRun(bBlack);
        FilterRequire(nPosition <= m_nWidth, FLT_ERR_CORRUPT);
        m_current.push_back(nPosition);
        bBlack = !bBlack;
    }
}

void CCcittDecoder::DecodeTwoDimensional() {
    const auto& modes = ModeLookup();
    // Just left of the row, so that a change at pixel 0 of the row above still counts as past a0.
    int64_t a0 = -1;
    bool bBlack = false;
    size_t i = 0;
    while (a0 < int64_t{m_nWidth}) {
        // b1: the first change of the row above past a0 to the colour opposite a0's; b2 the one after.
        i = i >= 2 ? i - 2 : 0;
        // The search backs up two entries because a vertical mode to the left can leave a0 short
        // of changes already passed. Even entries turn black, so i must be even while white is
        // being coded. Stopping at the first sentinel keeps b2 readable.
        while (i + 2 < m_reference.size() && (int64_t{m_reference[i]} <= a0 || (i % 2 == 1) != bBlack)) {
            ++i;
        }
        const uint32_t b1 = m_reference[i];
        const uint32_t b2 = m_reference[i + 1];
        const Lookup& mode = modes[Peek(kModeBits)];
        FilterRequire(mode.nLength != 0, FLT_ERR_CORRUPT);
        Skip(mode.nLength);
        switch (mode.nValue) {
        case modePass:
            // The colour runs on below b2, so no change is recorded.
            a0 = b2;
            break;
        case modeHorizontal: {
            const int64_t nStart = a0 < 0 ? 0 : a0;
            const int64_t a1 = nStart + DecodeRun(bBlack);
            const int64_t a2 = a1 + DecodeRun(!bBlack);
            FilterRequire(a2 <= int64_t{m_nWidth}, FLT_ERR_CORRUPT);
            m_current.push_back(static_cast<uint32_t>(a1));
            m_current.push_back(static_cast<uint32_t>(a2));
            a0 = a2;
            break;
        }
        default: {
            // Indexed by CcittMode; the first two entries belong to modes handled above. With b1
            // at 20, modeVL2 puts a1 at 18.
            static constexpr int kOffsets[] = {0, 0, 0, 1, 2, 3, -1, -2, -3};
            const int64_t a1 = int64_t{b1} + kOffsets[mode.nValue];
            FilterRequire(a1 >= 0 && a1 <= int64_t{m_nWidth} && a1 >= a0, FLT_ERR_CORRUPT);
            m_current.push_back(static_cast<uint32_t>(a1));
            a0 = a1;
            bBlack = !bBlack;
        }
        }
    }
    FilterRequire(a0 == int64_t{m_nWidth}, FLT_ERR_CORRUPT);
}

void CCcittDecoder::DecodeRow(uint8_t* pRow) {
    m_current.clear();
    if (!m_bEnded) {
        switch (m_coding) {
        case CcittCoding::modifiedHuffman:
            // Bytes are taken whole, so the count modulo 8 is what remains of the byte in
            // progress: with 21 bits held, 5 are dropped.
            Skip(m_nCount % 8);
            DecodeOneDimensional();
            break;
        case CcittCoding::t4: {
            unsigned nEndsOfLine = 0;
            // Fewer than six EOLs in a row, or none, simply lead on to the row's runs.
            for (;;) {
                while (Peek(12) == 0) { // fill bits before an EOL
                    Skip(1);
                }
                if (!AtEndOfLine()) {
                    break;
                }
                Skip(12);
                if (++nEndsOfLine == 6) {
                    m_bEnded = true; // return to control: the page ends here
                    break;
                }
            }
            if (!m_bEnded) {
                DecodeOneDimensional();
            }
            break;
        }
        case CcittCoding::t6:
            if (AtEndOfLine()) {
                m_bEnded = true; // end of facsimile block
            } else {
                DecodeTwoDimensional();
            }
            break;
        }
    }
    // Has to come before the swap, since it paints from m_current. After the page's end that list
    // is empty, which gives a white row.
    StoreRow(pRow);
    std::swap(m_reference, m_current); // the row becomes the reference; its storage is reused
    m_reference.insert(m_reference.end(), {m_nWidth, m_nWidth});
}

// Black between each change to black and the change back, whole bytes at a time.
void CCcittDecoder::StoreRow(uint8_t* pRow) const {
    std::memset(pRow, 0, (size_t{m_nWidth} + 7) / 8);
    for (size_t k = 0; k < m_current.size(); k += 2) {
        uint32_t x = m_current[k];
        // An odd count means the last black run reaches the right edge, as when a pass mode ends
        // the row.
        const uint32_t nEnd = k + 1 < m_current.size() ? m_current[k + 1] : m_nWidth;
        for (; x < nEnd && x % 8 != 0; ++x) {
            pRow[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        // True only with x on a byte boundary. A run from 5 to 30 sets 5-7 singly, two whole
        // bytes, then 24-29 singly.
        if (x + 8 <= nEnd) {
            const uint32_t nBytes = (nEnd - x) / 8;
            std::memset(pRow + x / 8, 0xFF, nBytes);
            x += 8 * nBytes;
        }
        for (; x < nEnd; ++x) {
            pRow[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
}
