#pragma once
// The transfer of one started image from the scanner into a row sink: blocks as the driver gives
// them, rows cut from the blocks by the source's own row length whatever the block size, colour
// turned to blue first and one-bit rows to 1 for black, waits on the driver's descriptor while it
// has nothing, and an image that ends before its announced height refused. Rows past that height
// are dropped; an image of unknown height takes every row up to the end. The scan window's events
// are delivered throughout.

#include "platform/scanner/ScanRowSink.h"
#include "platform/scanner/ScanUi.h"
#include "platform/scanner/Scanner.h"

#include <cstdint>
#include <vector>

class CScanTransfer {
public:
    enum class End {
        done,      // every row arrived
        failed,    // the driver failed, or the image ended short
        cancelled, // cancelled in the window, or the source closed
        noRoom     // the sink or the buffers found no memory
    };

    CScanTransfer(CScanner& scanner, CScanUi& ui) : m_scanner(scanner), m_ui(ui) {}

    // After the scanner's GetImageInfo. An end other than done leaves the frame dropped.
    End Run(CScanRowSink& sink);
    int32_t RowsPut() const { return m_nRowsPut; }

private:
    // Hands on the whole rows of the buffer's first bytes; the bytes of a part row are kept at the
    // buffer's start. False when the sink finds no room.
    bool PutBufferedRows(CScanRowSink& sink, size_t nBytes, size_t& nCarry, size_t nSourceRow);

    CScanner& m_scanner;
    CScanUi& m_ui;
    std::vector<uint8_t> m_buffer;
    std::vector<uint8_t> m_row;
    size_t m_nPacked = 0;
    bool m_bInvert = false;
    bool m_bSwap = false;
    int32_t m_nHeight = 0;
    int32_t m_nRowsPut = 0;
};
