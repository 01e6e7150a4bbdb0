#pragma once
// Little-endian fields of enhanced-metafile bytes, read one by one and never past the end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

// The bytes are not owned: they outlive the reader.
class CEmfBytes {
public:
    explicit CEmfBytes(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    explicit CEmfBytes(std::string_view bytes)
        : m_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) {}

    size_t Size() const { return m_bytes.size(); }
    // False when the n bytes at the offset are not all there.
    bool Has(size_t nOffset, size_t n) const {
        return nOffset <= m_bytes.size() && n <= m_bytes.size() - nOffset;
    }
    uint32_t U32(size_t nOffset) const {
        return static_cast<uint32_t>(m_bytes[nOffset]) | static_cast<uint32_t>(m_bytes[nOffset + 1]) << 8 |
               static_cast<uint32_t>(m_bytes[nOffset + 2]) << 16 |
               static_cast<uint32_t>(m_bytes[nOffset + 3]) << 24;
    }
    uint8_t U8(size_t nOffset) const { return m_bytes[nOffset]; }
    int32_t I32(size_t nOffset) const { return static_cast<int32_t>(U32(nOffset)); }
    uint16_t U16(size_t nOffset) const {
        return static_cast<uint16_t>(m_bytes[nOffset] | m_bytes[nOffset + 1] << 8);
    }
    int16_t I16(size_t nOffset) const { return static_cast<int16_t>(U16(nOffset)); }

private:
    std::span<const uint8_t> m_bytes;
};
