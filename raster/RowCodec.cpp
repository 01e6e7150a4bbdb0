#include "raster/RowCodec.h"

#include "common/MemoryException.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kMaxHeaderValue = 0xFFFF;

// A run length's code: its nibbles, first one highest, and how many there are.
struct RunCode {
    uint32_t nNibbles;
    uint32_t nCount;
};

RunCode CodeOfRun(uint32_t d) {
    if (d - 1 < 8)
        return {d + 7, 1};
    if (d == 0)
        return {0x07, 2};
    if (d <= 64)
        return {d - 1, 2};
    if (d <= 576)
        return {0x400 + (d - 65), 3};
    if (d <= 4672)
        return {0x6000 + (d - 577), 4};
    return {0x70000 | (d & 0xFFFF), 5};
}

// Gathers nibbles in a register and writes them four bytes at a time.
class CNibbleWriter {
public:
    explicit CNibbleWriter(uint8_t* pOut) : m_pOut(pOut) {}
    // Counts the open byte of an odd nibble as well.
    size_t Length() const { return m_nLength + (m_nPending + 1) / 2; }

    void Run(uint32_t d) {
        const RunCode code = CodeOfRun(d);
        Put(code.nNibbles, code.nCount);
    }

    void EndOfRow() {
        Put(0, 2 + (m_nPending & 1));
        while (m_nPending >= 2) {
            m_nPending -= 2;
            m_pOut[m_nLength++] = uint8_t(m_nBits >> (4 * m_nPending));
        }
    }

private:
    void Put(uint32_t nNibbles, uint32_t nCount) {
        // Older nibbles leave the top of the register only after they were written.
        m_nBits = (m_nBits << (4 * nCount)) | nNibbles;
        m_nPending += nCount;
        if (m_nPending >= 8) {
            m_nPending -= 8;
            const uint32_t word = uint32_t(m_nBits >> (4 * m_nPending));
            m_pOut[m_nLength] = uint8_t(word >> 24);
            m_pOut[m_nLength + 1] = uint8_t(word >> 16);
            m_pOut[m_nLength + 2] = uint8_t(word >> 8);
            m_pOut[m_nLength + 3] = uint8_t(word);
            m_nLength += 4;
        }
    }

    uint8_t* m_pOut;
    size_t m_nLength = 0;
    uint64_t m_nBits = 0;
    uint32_t m_nPending = 0; // nibbles in m_nBits not yet written
};

// Reads the stream in nibble order; every read past its end makes it fail.
class CNibbleReader {
public:
    CNibbleReader(const uint8_t* pSrc, size_t nLength) : m_pSrc(pSrc), m_nLength(nLength) {}
    bool Failed() const { return m_bFailed; }

    void StartRow() { m_nPhase = 0; }

    unsigned Nibble() {
        if (m_nPhase == 1) {
            m_nPhase = 0;
            return m_last & 0xF;
        }
        if (m_nPos >= m_nLength) {
            m_bFailed = true;
            return 0;
        }
        m_last = m_pSrc[m_nPos++];
        m_nPhase = 1;
        return m_last >> 4;
    }
    unsigned Bits(int nNibbles) {
        unsigned v = 0;
        for (int i = 0; i < nNibbles; ++i)
            v = (v << 4) | Nibble();
        return v;
    }
    // A count byte, 0 meaning that a 16-bit count follows.
    unsigned Count() {
        const unsigned n = Bits(2);
        return n ? n : Bits(4);
    }
    // Literal bytes; copied whole where the stream is on a byte and holds them all.
    void Bytes(uint8_t* pDst, size_t nCount) {
        if (m_nPhase == 0 && nCount <= m_nLength - m_nPos) {
            std::memcpy(pDst, m_pSrc + m_nPos, nCount);
            m_nPos += nCount;
            return;
        }
        for (size_t i = 0; i < nCount; ++i)
            pDst[i] = uint8_t(Bits(2));
    }

private:
    const uint8_t* m_pSrc;
    size_t m_nLength;
    size_t m_nPos = 0;
    uint8_t m_last = 0;
    int m_nPhase = 0;
    bool m_bFailed = false;
};

// Up to eight bytes, the first one highest; the rest of the word is zero.
uint64_t LoadBigEndian(const uint8_t* p, uint32_t nBytes) {
    uint64_t v = 0;
    if (nBytes == 8) {
        std::memcpy(&v, p, 8);
        return __builtin_bswap64(v);
    }
    for (uint32_t i = 0; i < nBytes; ++i)
        v |= uint64_t(p[i]) << (56 - 8 * i);
    return v;
}

void PutLiteralCount(uint8_t* pOut, size_t& nLength, uint32_t nCount) {
    if (nCount < 256) {
        pOut[nLength++] = uint8_t(nCount);
    } else {
        pOut[nLength++] = 0;
        pOut[nLength++] = uint8_t(nCount >> 8);
        pOut[nLength++] = uint8_t(nCount);
    }
}

void PutRepeats(uint8_t* pOut, size_t& nLength, uint32_t nRepeats) {
    if (nRepeats == 0)
        return;
    if (nRepeats == 1) {
        pOut[nLength++] = 0x04;
        return;
    }
    pOut[nLength++] = 0x03;
    PutLiteralCount(pOut, nLength, nRepeats);
}

// Whole bytes at once, masks at the two ends.
void SetBits(uint8_t* pRow, uint32_t nFrom, uint32_t nTo) {
    if (nFrom >= nTo)
        return;
    const uint32_t nFirst = nFrom >> 3;
    const uint32_t nLast = (nTo - 1) >> 3;
    const uint8_t head = uint8_t(0xFF >> (nFrom & 7));
    const uint8_t tail = uint8_t(0xFF << (7 - ((nTo - 1) & 7)));
    if (nFirst == nLast) {
        pRow[nFirst] |= head & tail;
        return;
    }
    pRow[nFirst] |= head;
    if (nLast > nFirst + 1)
        std::memset(pRow + nFirst + 1, 0xFF, nLast - nFirst - 1);
    pRow[nLast] |= tail;
}

} // namespace

size_t CRowCodec::MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const {
    return size_t(nRows) * (size_t(nRowBytes) + 10);
}

void CRowCodec::PrepareEncode(int32_t nRowBytes) {
    try {
        m_runBuffer.assign(size_t(nRowBytes) * 16, 0);
    } catch (const std::bad_alloc&) {
        m_runBuffer = {};
        throw CMemoryException();
    }
}

void CRowCodec::PrepareDecode(int32_t nRowBytes) {
    try {
        m_currentRow.assign(size_t(nRowBytes), 0);
        m_previousRow.assign(size_t(nRowBytes), 0);
    } catch (const std::bad_alloc&) {
        m_currentRow = {};
        m_previousRow = {};
        throw CMemoryException();
    }
}

namespace {

// Marks with a set bit each pixel of the word that differs from the one before it; nBefore holds
// that pixel at the top bit, and only the first nValid bits count.
uint64_t TransitionsOf(uint64_t word, uint64_t nBefore, uint32_t nValid) {
    return (word ^ ((word >> 1) | nBefore)) & (~uint64_t(0) << (64 - nValid));
}

// Calls visit(word, first bit, transitions) for each 64-pixel word of the row; stops when it returns false.
template <class Visit> void ForEachWord(const uint8_t* pRow, uint32_t nBits, Visit&& visit) {
    uint64_t nBefore = 0;
    for (uint32_t nStart = 0; nStart < nBits; nStart += 64) {
        const uint32_t nValid = std::min<uint32_t>(nBits - nStart, 64);
        const uint64_t word = LoadBigEndian(pRow + nStart / 8, nValid / 8);
        if (!visit(nStart, TransitionsOf(word, nBefore, nValid)))
            return;
        nBefore = word << 63;
    }
}

} // namespace

size_t CRowCodec::RunCodeRow(int32_t nRowBytes) {
    const uint32_t nBits = uint32_t(nRowBytes) * 8;
    const bool bEndsBlack = m_pInput[nRowBytes - 1] & 1;
    // Each run takes a nibble at least, and the end code two: a row with too many runs to shrink
    // goes out as literal bytes without being coded.
    uint32_t nRuns = bEndsBlack ? 1 : 0;
    ForEachWord(m_pInput, nBits, [&](uint32_t, uint64_t changes) {
        nRuns += uint32_t(__builtin_popcountll(changes));
        return true;
    });
    const size_t nLeast = (size_t(nRuns) + 3) / 2;
    if (nLeast + 2 >= size_t(nRowBytes))
        return nLeast;

    CNibbleWriter writer(m_runBuffer.data());
    uint32_t nLast = 0; // the previous transition
    bool bFills = false;
    ForEachWord(m_pInput, nBits, [&](uint32_t nStart, uint64_t changes) {
        while (changes) {
            const int nBit = __builtin_clzll(changes);
            const uint32_t nAt = nStart + uint32_t(nBit);
            writer.Run(nAt - nLast);
            nLast = nAt;
            changes &= ~(uint64_t(1) << (63 - nBit));
        }
        // A row whose code already fills the row goes out as literal bytes whatever follows.
        bFills = writer.Length() + 2 >= size_t(nRowBytes);
        return !bFills;
    });
    if (bFills)
        return writer.Length();
    if (bEndsBlack)
        writer.Run(nBits - nLast);
    writer.EndOfRow();
    return writer.Length();
}

size_t CRowCodec::Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t,
                         int32_t nRowBytes) {
    // The header holds rows and bits per row in 16 bits each.
    if (!pSrc || nRows < 0 || nRowBytes <= 0 || nRowBytes % 4 != 0 || nRows > kMaxHeaderValue ||
        nRowBytes * 8 > kMaxHeaderValue)
        return 0;
    // Header and end code on top of what the rows take; only a block of no rows lacks the room.
    dst.resize(std::max(dst.size(), MaxEncodedSize(nRows, nRowBytes) + 5));
    PrepareEncode(nRowBytes);
    uint8_t* pOut = dst.data();
    const uint32_t nBits = uint32_t(nRowBytes) * 8;
    pOut[0] = uint8_t(nRows >> 8);
    pOut[1] = uint8_t(nRows);
    pOut[2] = uint8_t(nBits >> 8);
    pOut[3] = uint8_t(nBits);
    size_t nLength = 4;
    const uint8_t* pLastCoded = nullptr;
    uint32_t nRepeats = 0;
    bool bLastWhite = false;
    for (int32_t r = 0; r < nRows; ++r) {
        m_pInput = pSrc + size_t(r) * size_t(nRowBytes);
        if (pLastCoded && std::memcmp(pLastCoded, m_pInput, size_t(nRowBytes)) == 0) {
            ++nRepeats;
            continue;
        }
        PutRepeats(pOut, nLength, nRepeats);
        nRepeats = 0;
        const size_t nCode = RunCodeRow(nRowBytes);
        if (nCode + 2 < size_t(nRowBytes)) {
            std::memcpy(pOut + nLength, m_runBuffer.data(), nCode);
            nLength += nCode;
        } else {
            pOut[nLength++] = 0x05;
            PutLiteralCount(pOut, nLength, uint32_t(nRowBytes));
            std::memcpy(pOut + nLength, m_pInput, size_t(nRowBytes));
            nLength += size_t(nRowBytes);
            pOut[nLength++] = 0x00;
        }
        bLastWhite = nCode == 1;
        pLastCoded = m_pInput;
    }
    // Trailing copies of a white row are what the end-of-data code gives anyway.
    if (!bLastWhite)
        PutRepeats(pOut, nLength, nRepeats);
    pOut[nLength++] = 0x02;
    return nLength;
}

size_t CRowCodec::Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t, int32_t nRowBytes,
                         size_t nSrcLength) {
    if (!pSrc || nRows < 0 || nRowBytes <= 0 || nSrcLength < 4)
        return 0;
    // The caller's block decides; a stream made for another block is refused.
    const uint32_t nHeaderRows = (uint32_t(pSrc[0]) << 8) | pSrc[1];
    const uint32_t nHeaderBits = (uint32_t(pSrc[2]) << 8) | pSrc[3];
    if (nHeaderRows != uint32_t(nRows) || ((nHeaderBits + 31) / 32) * 4 != uint32_t(nRowBytes))
        return 0;
    PrepareDecode(nRowBytes);
    const size_t nRowSize = size_t(nRowBytes);
    const uint32_t nBits = uint32_t(nRowBytes) * 8;
    CNibbleReader in(pSrc + 4, nSrcLength - 4);
    int32_t nDone = 0;
    // n copies of a row: one written, then the rows written so far copied behind themselves, so
    // that long repeats take a few large copies.
    const auto emit = [&](const std::vector<uint8_t>& row, int32_t n = 1) {
        uint8_t* pFirst = pDst + size_t(nDone) * nRowSize;
        std::memcpy(pFirst, row.data(), nRowSize);
        for (int32_t nHave = 1; nHave < n; nHave += std::min(nHave, n - nHave))
            std::memcpy(pFirst + size_t(nHave) * nRowSize, pFirst,
                        size_t(std::min(nHave, n - nHave)) * nRowSize);
        nDone += n;
    };
    while (nDone < nRows) {
        in.StartRow();
        bool bBlack = false;
        uint32_t nPos = 0;
        bool bRowDone = false;
        while (!bRowDone) {
            const unsigned first = in.Nibble();
            uint32_t nRun = 0;
            if (first >= 8) {
                nRun = first - 7;
            } else if (first >= 1 && first <= 3) {
                nRun = first * 16 + in.Nibble() + 1;
            } else if (first == 4 || first == 5) {
                nRun = (first - 4) * 256 + in.Bits(2) + 65;
            } else if (first == 6) {
                nRun = in.Bits(3) + 577;
            } else if (first == 7) {
                nRun = in.Bits(4);
            } else {
                const unsigned v = in.Nibble();
                if (v >= 8) {
                    nRun = v + 1;
                } else if (v == 0 || v == 1) {
                    if (v == 1)
                        for (size_t i = 0; i < nRowSize; ++i)
                            m_currentRow[i] ^= m_previousRow[i];
                    if (in.Failed())
                        return 0;
                    emit(m_currentRow);
                    m_previousRow.swap(m_currentRow);
                    std::fill(m_currentRow.begin(), m_currentRow.end(), 0);
                    bRowDone = true;
                    continue;
                } else if (v == 2) {
                    if (nDone < nRows)
                        emit(m_currentRow, nRows - nDone);
                    return 1;
                } else if (v == 3 || v == 4) {
                    const unsigned nCount = v == 4 ? 1 : in.Count();
                    if (in.Failed() || nCount > unsigned(nRows - nDone))
                        return 0;
                    if (nCount > 0)
                        emit(m_previousRow, int32_t(nCount));
                    bRowDone = true;
                    continue;
                } else if (v == 5) {
                    const unsigned nCount = in.Count();
                    const size_t nStart = (nPos + 7) / 8;
                    if (in.Failed() || nCount > nRowSize - std::min(nStart, nRowSize))
                        return 0;
                    in.Bytes(m_currentRow.data() + nStart, nCount);
                    nPos = uint32_t(nStart + nCount) * 8;
                    bBlack = false;
                    continue;
                } else if (v == 6) {
                    return 0;
                } else {
                    nRun = 0;
                }
            }
            if (in.Failed() || nRun > nBits - nPos)
                return 0;
            if (nRun > 0 && bBlack) {
                SetBits(m_currentRow.data(), nPos, nPos + nRun);
                bBlack = false;
            } else {
                bBlack = !bBlack;
            }
            nPos += nRun;
        }
    }
    return 1;
}

std::unique_ptr<CBandCodec> CRowCodec::Clone() const {
    return std::make_unique<CRowCodec>();
}
