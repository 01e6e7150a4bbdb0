#pragma once
// One page stored as a single T.6 stream from the file's current position to its end-of-facsimile
// block, in either bit order. The data must hold every bit it is read for: nothing is made up past it.

#include "filters/bilevel/CcittEncoder.h"
#include "filters/bilevel/FillOrder.h"
#include "filters/frame/ByteReader.h"

#include <cstdint>
#include <vector>

// The widest row that the bilevel plug-ins read or write.
constexpr uint32_t kWidestBilevelRow = uint32_t{1} << 24;

class CT6PageReader {
public:
    CT6PageReader(int fd, uint32_t nWidth, bool bReversed);
    // The next row, black as 1; raises the decoder's codes (101 when the data ends first).
    void ReadRow(uint8_t* pRow) { m_decoder.DecodeRow(pRow); }

private:
    CByteReader m_reader;
    CFileCodedBytes m_bytes;
    CCcittDecoder m_decoder;
};

class CT6PageWriter {
public:
    // The rows of nWidth pixels that nRowBytes hold; the coded bytes go out through a buffer of the
    // size that such rows need.
    CT6PageWriter(int fd, uint32_t nWidth, uint64_t nRowBytes, bool bReversed);
    // Codes the row. When its bytes cannot be written, the page is ended after the rows before it and
    // 129 is raised.
    void WriteRow(const uint8_t* pRow);
    // Writes the end-of-facsimile block and whatever is buffered, once; 102 when that fails.
    void End();
    bool HasEnded() const { return m_bEnded; }

private:
    bool Flush();

    int m_fd;
    bool m_bReversed;
    bool m_bEnded = false;
    size_t m_nBufferSize;
    CCcittEncoder m_encoder;
    std::vector<uint8_t> m_pending; // coded bytes of complete rows, not yet written
};

// The write buffer of bilevel writers: at least 64 KB, and more for rows whose worst coding is larger.
uint64_t BilevelWriteBufferSize(uint64_t nRowBytes);
