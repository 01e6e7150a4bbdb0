/*
 * Walks the first directory of a TIFF structure held in memory and turns its horizontal resolution
 * into whole dots per inch. The constructor of the block settles the byte order, on which the
 * later multi-byte reads depend. Each read checks its own range, so counts and offsets taken from
 * the data need no check beforehand. The value and its unit are gathered in one pass and combined
 * after the loop, so the order of the two tags doesn't matter.
 */
#include "filters/jpeg/ExifResolution.h"

#include "filters/FilterFileInfo.h"
#include "filters/frame/FilterError.h"

#include <cstdint>

namespace {

constexpr uint16_t kTagXResolution = 282;
constexpr uint16_t kTagResolutionUnit = 296;
constexpr uint16_t kTypeByte = 1;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeRational = 5;
constexpr int32_t kUnitCentimetre = 3;

class CExifBlock {
public:
    CExifBlock(const uint8_t* pBlock, size_t nBytes) : m_pBlock(pBlock), m_nBytes(nBytes) {
        FilterRequire(nBytes >= 8, FLT_ERR_FORMAT);
        FilterRequire((pBlock[0] == 'I' && pBlock[1] == 'I') || (pBlock[0] == 'M' && pBlock[1] == 'M'),
                      FLT_ERR_FORMAT);
        m_bBigEndian = pBlock[0] == 'M';
        // Read in the order just set: the bytes 00 2A give 42 only for MM, 2A 00 only for II.
        FilterRequire(U16(2) == 42, FLT_ERR_FORMAT);
    }

    uint16_t U16(size_t nAt) const {
        Need(nAt, 2);
        return static_cast<uint16_t>(m_bBigEndian ? (m_pBlock[nAt] << 8) | m_pBlock[nAt + 1]
                                                  : m_pBlock[nAt] | (m_pBlock[nAt + 1] << 8));
    }
    uint32_t U32(size_t nAt) const {
        const uint32_t nFirst = U16(nAt);
        const uint32_t nSecond = U16(nAt + 2);
        return m_bBigEndian ? (nFirst << 16) | nSecond : (nSecond << 16) | nFirst;
    }
    uint8_t U8(size_t nAt) const {
        Need(nAt, 1);
        return m_pBlock[nAt];
    }

    // The first value of a directory entry as numerator and denominator, decoded by its field type.
    void Value(size_t nEntry, uint32_t& nNumerator, uint32_t& nDenominator) const {
        const uint16_t nType = U16(nEntry + 2);
        // An entry is tag (2 bytes), type (2), count (4) and value (4). Values shorter than four
        // bytes sit at the start of the value field in either byte order.
        const size_t nValue = nEntry + 8;
        nDenominator = 1;
        switch (nType) {
        case kTypeByte:
            nNumerator = U8(nValue);
            break;
        case kTypeShort:
            nNumerator = U16(nValue);
            break;
        case kTypeLong:
            nNumerator = U32(nValue);
            break;
        case kTypeRational: {
            const size_t nAt = U32(nValue); // eight bytes never fit in the entry
            nNumerator = U32(nAt);
            nDenominator = U32(nAt + 4);
            break;
        }
        default:
            nNumerator = 0;
        }
    }

private:
    void Need(size_t nAt, size_t nLength) const {
        // The order of the tests matters: once nAt is known to lie within the block, the
        // subtraction can't wrap.
        FilterRequire(nAt <= m_nBytes && nLength <= m_nBytes - nAt, FLT_ERR_FORMAT);
    }

    const uint8_t* m_pBlock;
    size_t m_nBytes;
    bool m_bBigEndian = false;
};

} // namespace

int32_t ExifResolution(const uint8_t* pBlock, size_t nBytes) {
    const CExifBlock block(pBlock, nBytes);
    const size_t nDirectory = block.U32(4);
    const unsigned nEntries = block.U16(nDirectory);
    uint32_t nResolution = 0;
    // 2 is the inch, which TIFF assumes when the unit tag is missing.
    uint32_t nUnit = 2;
    for (unsigned i = 0; i < nEntries; ++i) {
        const size_t nEntry = nDirectory + 2 + 12 * size_t{i};
        const uint16_t nTag = block.U16(nEntry);
        uint32_t nNumerator = 0;
        uint32_t nDenominator = 0;
        if (nTag == kTagXResolution) {
            block.Value(nEntry, nNumerator, nDenominator);
            // A zero denominator gives 0, the same as no resolution, instead of a division by
            // zero. Fractions are cut off.
            nResolution = nNumerator != 0 && nDenominator != 0 ? nNumerator / nDenominator : 0;
        } else if (nTag == kTagResolutionUnit) {
            block.Value(nEntry, nNumerator, nDenominator);
            nUnit = nNumerator;
        }
    }
    // 118 per centimetre gives 118 * 254 / 100 = 299. The product of a 32-bit resolution needs the
    // 64 bits; the result is limited to 32767.
    const uint64_t nDpi = nUnit == kUnitCentimetre ? uint64_t{nResolution} * 254 / 100 : nResolution;
    return static_cast<int32_t>(nDpi > INT16_MAX ? INT16_MAX : nDpi);
}
