/*
 * Builds the two card headers by filling each with random bytes and then laying the meaningful
 * fields over them. The order matters, as the fill covers the whole header. A carry held by the
 * caller links successive fills.
 */
#include "document/CardHeaders.h"

#include "document/DocScrambler.h"
#include "model/DocFile.h"

#include <algorithm>
#include <ctime>
#include <random>

namespace {

constexpr size_t kMagicSize = 16;
constexpr size_t kCopiedWords = 16; // version, kind, extra length, reserved
constexpr size_t kJobHeaderPart = 36;

} // namespace

void FillRandom(uint8_t* pBuffer, size_t nCount, uint32_t* pCarry) {
    uint32_t nSeed = static_cast<uint32_t>(std::time(nullptr));
    // The carry keeps two fills within the same second from starting at the same seed.
    if (pCarry && *pCarry != 0)
        nSeed += *pCarry;
    std::minstd_rand generator(nSeed);
    // Each draw has 15 bits, so the second byte of a pair stays below 0x80.
    const auto next = [&generator] { return static_cast<uint16_t>(generator() >> 8 & 0x7FFF); };
    uint16_t nValue = 0;
    for (size_t i = 0; i + 1 < nCount; i += 2) {
        nValue = next();
        pBuffer[i] = static_cast<uint8_t>(nValue);
        pBuffer[i + 1] = static_cast<uint8_t>(nValue >> 8);
    }
    if (pCarry && nCount >= 2)
        *pCarry = nValue;
    if (nCount % 2 != 0)
        pBuffer[nCount - 1] = static_cast<uint8_t>(next());
}

void BuildCardHeader(CardHeader& out, const CardHeader& docHeader, uint32_t& nCarry) {
    FillRandom(out.data(), out.size(), &nCarry);
    std::copy_n(g_strDocFileMagic.begin(), kMagicSize, out.begin());
    // Copies bytes 16 to 31 of the document's header; the joiner later overwrites the lengths at
    // 24 and 28.
    std::copy_n(docHeader.begin() + kMagicSize, kCopiedWords, out.begin() + kMagicSize);
}

void BuildCardJobHeader(CardHeader& out, const CPlotWriter::SdJobHeader& jobHeader, uint32_t& nCarry) {
    FillRandom(out.data(), out.size(), &nCarry);
    std::copy_n(jobHeader.begin(), kJobHeaderPart, out.begin());
    out[kCardScrambleFlag] |= 1;
    const std::array<uint8_t, CDocScrambler::kAreaSize> zeros{};
    CDocScrambler::Scatter(std::span<uint8_t, CDocScrambler::kAreaSize>(out.data() + kCardProtectedArea,
                                                                        CDocScrambler::kAreaSize),
                           zeros.data(), static_cast<int>(zeros.size()));
}
