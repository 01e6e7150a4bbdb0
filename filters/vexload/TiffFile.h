#pragma once
// The TIFF decoder: the first image of a strip-organised TIFF file of 1, 4, 8 or 24 bits per pixel,
// uncompressed, CCITT (modified Huffman, T.4, T.6), LZW (with horizontal differencing) or
// PackBits, in either byte order. Its state
// lives in the object, one per call.

#include "filters/vexload/DibBlockBuilder.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFaxDecoder;

class CBufferedFile;

class CTiffFile {
public:
    // The decoder's own codes, mapped to the library's by the caller.
    enum Result { ok = 0, noMemory = 1, notSupported = 3, badValues = 4, readFailed = 5 };

    CTiffFile();
    ~CTiffFile();
    int Decode(CBufferedFile& file);
    CDibBlockBuilder& Block() { return m_block; }

private:
    struct CField {
        bool bPresent = false;
        uint16_t nType = 0;
        uint32_t nCount = 0;
        uint8_t value[4] = {};
    };

    int ReadHeader(uint64_t nBase, uint32_t& nDirectory);
    int ReadDirectory(uint32_t nDirectory);
    int ReadColorTable();
    int ReadStrips();
    // The fax decoder for the CCITT codings, after their options were checked.
    int ChooseCoding();
    int ReadArray(const CField& field, std::vector<uint32_t>& values);
    int DecodeStrip(size_t nStrip);
    // Decode a strip's data into its packed rows, stopping when they are full.
    int DecodeLzw(const std::vector<uint8_t>& data, std::vector<uint8_t>& rows);
    int DecodePackBits(const std::vector<uint8_t>& data, std::vector<uint8_t>& rows);
    void UndoPredictor();

    uint16_t U16(const uint8_t* p) const;
    uint32_t U32(const uint8_t* p) const;
    // A field's first value, whole by its type.
    uint32_t Value(const CField& field) const;
    bool ReadAt(uint64_t nOffset, void* pBuf, size_t nCount);

    CBufferedFile* m_pFile = nullptr;
    CDibBlockBuilder m_block;
    uint64_t m_nBase = 0;
    bool m_bBigEndian = false;
    CField m_width, m_height, m_bits, m_compression, m_photometric, m_stripOffsets, m_samples, m_rowsPerStrip,
        m_byteCounts, m_t4, m_t6, m_predictor, m_colorMap;
    uint32_t m_nWidth = 0, m_nHeight = 0;
    int m_nBits = 0;
    int m_nEntries = 0;
    uint32_t m_nRowsPerStrip = 0;
    std::vector<uint32_t> m_offsets, m_counts;
    // The first row, from the top, of the strip being decoded.
    int32_t m_nRow = 0;
    std::unique_ptr<CFaxDecoder> m_pFax;
    std::vector<uint16_t> m_prefix, m_length;
    std::vector<uint8_t> m_suffix, m_first;
};
