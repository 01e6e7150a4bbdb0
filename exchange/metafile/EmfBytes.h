#pragma once
// Little-endian fields of enhanced-metafile bytes, read one by one and never past the end.

#include <bit>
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
    uint32_t U32(size_t nOffset) const { return Field<uint32_t>(nOffset); }
    uint8_t U8(size_t nOffset) const { return m_bytes[nOffset]; }
    int32_t I32(size_t nOffset) const { return static_cast<int32_t>(U32(nOffset)); }
    uint16_t U16(size_t nOffset) const { return Field<uint16_t>(nOffset); }
    int16_t I16(size_t nOffset) const { return static_cast<int16_t>(U16(nOffset)); }
    float F32(size_t nOffset) const { return std::bit_cast<float>(U32(nOffset)); }
    // The bytes from the offset on, which Has vouches for.
    const uint8_t* At(size_t nOffset) const { return m_bytes.data() + nOffset; }
    // Copies the n bytes at the offset, which Has(nOffset, n) vouches for.
    void CopyTo(size_t nOffset, size_t n, uint8_t* pOut) const {
        if (n != 0)
            std::memcpy(pOut, m_bytes.data() + nOffset, n);
    }

private:
    // One little-endian field: on a little-endian machine its bytes as they are, in one load.
    template <class T> T Field(size_t nOffset) const {
        if constexpr (std::endian::native == std::endian::little) {
            T v;
            std::memcpy(&v, m_bytes.data() + nOffset, sizeof v);
            return v;
        } else {
            T v = 0;
            for (size_t k = sizeof v; k-- > 0;)
                v = static_cast<T>(v << 8 | m_bytes[nOffset + k]);
            return v;
        }
    }

    std::span<const uint8_t> m_bytes;
};
