/*
 * The writer appends to a vector it owns, and the reader moves a position over bytes owned by
 * someone else. Wider reads are built from narrower ones, so every read passes the same bounds
 * check, and fields must be read back in the order they were put.
 */
#pragma once
// Little-endian field-by-field writing and reading of the tracer's stored forms. The reader never
// reads past its bytes: a short read raises, so that a file cut short fails as a whole.

#include "common/FileException.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

class CByteWriter {
public:
    CByteWriter() { m_bytes.reserve(kInitialCapacity); }

    void PutU8(uint8_t v) { PutBytes({&v, 1}); }
    void PutU16(uint16_t v) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        PutBytes(bytes);
    }
    void PutI32(int32_t v) {
        // Shifting the unsigned form keeps the bit pattern of negative values: -2 is stored as FE
        // FF FF FF.
        const auto u = static_cast<uint32_t>(v);
        const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                  static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
        PutBytes(bytes);
    }
    void PutBytes(std::span<const uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    static constexpr size_t kInitialCapacity = 4096;
    std::vector<uint8_t> m_bytes;
};

// The bytes are borrowed and must outlive the reader and the spans that GetBytes() returns.
class CByteReader {
public:
    explicit CByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Remaining() const { return m_bytes.size() - m_nPos; }
    uint8_t GetU8() {
        Need(1);
        return m_bytes[m_nPos++];
    }
    uint16_t GetU16() {
        // Read in a statement of its own, because the order of two calls within one expression is
        // not fixed.
        const uint16_t lo = GetU8();
        return static_cast<uint16_t>(lo | (GetU8() << 8));
    }
    uint32_t GetU32() {
        const uint32_t lo = GetU16();
        return lo | (static_cast<uint32_t>(GetU16()) << 16);
    }
    int32_t GetI32() { return static_cast<int32_t>(GetU32()); }
    std::span<const uint8_t> GetBytes(size_t n) {
        Need(n);
        const auto part = m_bytes.subspan(m_nPos, n);
        m_nPos += n;
        return part;
    }

private:
    void Need(size_t n) const {
        // Comparing with what remains, instead of adding n to the position, can't overflow for a
        // huge n.
        if (n > Remaining())
            throw CFileException(CFileException::endOfFile, 0, {});
    }

    std::span<const uint8_t> m_bytes;
    size_t m_nPos = 0;
};
