#pragma once
// Turns the pixel block of one band into a compact byte block and back. The base class is the raw
// codec: it copies the block as it is.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CBandCodec {
public:
    CBandCodec() = default;
    CBandCodec(const CBandCodec&) = delete;
    CBandCodec& operator=(const CBandCodec&) = delete;
    virtual ~CBandCodec() = default;

    // What the caller sizes the encode buffer to. Only a codec whose output cannot be bounded
    // beforehand (PNG) grows the buffer beyond it.
    virtual size_t MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const;
    // dst holds nRows x nRowBytes bytes; non-zero on success, 0 on failure.
    virtual size_t Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                          int32_t nRowBytes, size_t nSrcLength);
    // dst arrives sized to MaxEncodedSize; the result is the encoded length, 0 on failure.
    virtual size_t Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                          int32_t nRowBytes);
    virtual std::unique_ptr<CBandCodec> Clone() const;
};

// The codec whose type is the low byte of a store kind; none for an unknown type.
std::unique_ptr<CBandCodec> CreateBandCodec(uint32_t nKind);
