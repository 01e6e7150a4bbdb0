#pragma once
// Coded bytes whose bits are stored last bit first: every byte read or written goes through one table.

#include "filters/bilevel/CodedBytes.h"
#include "filters/frame/ByteReader.h"

#include <array>
#include <cstdint>

// The byte with its bits in the opposite order.
const std::array<uint8_t, 256>& ReversedBits();

// Coded bytes of a file, bit-reversed as they are taken when the file stores them in reversed order.
class CFileCodedBytes : public ICodedBytes {
public:
    CFileCodedBytes(CByteReader& reader, bool bReversed) : m_reader(reader), m_bReversed(bReversed) {}
    bool Take(uint8_t& byte) override {
        if (!m_reader.Take(byte)) {
            return false;
        }
        if (m_bReversed) {
            byte = m_table[byte];
        }
        return true;
    }

private:
    CByteReader& m_reader;
    bool m_bReversed;
    const std::array<uint8_t, 256>& m_table = ReversedBits();
};
