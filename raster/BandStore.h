#pragma once
// The encoded pixels of one band while its band buffer is closed, held in memory. The store kind's
// low byte names the codec; 256 and above marks the temporary-file store.

#include "raster/ByteBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CBandStore {
public:
    explicit CBandStore(uint32_t nKind) : m_nKind(nKind) {}
    CBandStore(const CBandStore&) = delete;
    CBandStore& operator=(const CBandStore&) = delete;
    virtual ~CBandStore() = default;

    virtual std::unique_ptr<CBandStore> Clone() const;
    // 0 for a kind without a codec.
    virtual size_t MaxEncodedSize(int32_t nRows, int32_t nRowBytes) const;
    virtual size_t Decode(uint8_t* pDst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                          int32_t nRowBytes, size_t nSrcLength) const;
    size_t Load(uint8_t* pDst) const;
    // The decoded band in a block of RawSize bytes; empty when it cannot be decoded.
    std::vector<uint8_t> LoadNew() const;
    CByteBlock LoadBlock() const;
    size_t Encode(std::vector<uint8_t>& dst, const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                  int32_t nRowBytes);
    int Store(const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes);

    int32_t StoredRows() const { return m_nRows; }
    int32_t StoredWidth() const { return m_nWidth; }
    int32_t StoredRowBytes() const { return m_nRowBytes; }
    size_t EncodedSize() const { return m_data.size(); }
    size_t RawSize() const { return m_nRawSize; }
    bool HasData() const { return m_bHasData; }
    const uint8_t* EncodedData() const { return m_data.data(); }
    uint32_t Kind() const { return m_nKind; }
    size_t AllottedSize() const { return m_nAllottedSize; }
    // Installs an encoded block, as Encode would have made it for the current rows and sizes.
    void SetData(std::vector<uint8_t> block);
    virtual void FreeData();

protected:
    void CopyFieldsTo(CBandStore& other) const;
    // The block to keep as the encoded data of the rows at pSrc; empty on failure.
    virtual std::vector<uint8_t> EncodedBlock(const uint8_t* pSrc, int32_t nRows, int32_t nWidth,
                                              int32_t nRowBytes);
    // The codec's output alone; the raw codec's is a plain copy, made without an encode buffer.
    std::vector<uint8_t> CodecBlock(const uint8_t* pSrc, int32_t nRows, int32_t nWidth, int32_t nRowBytes);
    bool IsRaw() const { return (m_nKind & 0xFF) == 0; }

    uint32_t m_nKind;
    size_t m_nAllottedSize = 0;
    bool m_bHasData = false;
    int32_t m_nRows = 0;
    int32_t m_nWidth = 0;
    int32_t m_nRowBytes = 0;
    size_t m_nRawSize = 0;
    std::vector<uint8_t> m_data; // its size is the encoded size
};
