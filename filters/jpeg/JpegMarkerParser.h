#pragma once
// Reads a JPEG stream's markers from its start to the scan: the frame, the tables and the restart
// interval for the decoder, and the resolution from JFIF or Exif. Only the baseline process with one
// scan of every component is taken. A JPEG file and the interchange stream of a TIFF page differ in
// the markers they allow.

#include "filters/FilterFileInfo.h"
#include "filters/jpeg/JpegFrame.h"

#include <array>
#include <cstdint>
#include <optional>

enum class JpegContainer {
    file, // a JPEG file of its own
    tiff, // a TIFF page's stream: no APP1 (134), and fewer marker codes than a file may hold (103)
};

// What the segments before the scan said beyond the frame.
struct JpegMarkers {
    bool bHuffmanTables = false;
    bool bQuantisationTables = false;
    bool bRestartInterval = false;
    std::optional<int32_t> resolution; // in dots per inch, from the last JFIF or Exif segment
    bool bAspectRatioOnly = false;     // that was a JFIF density without units
};

// Reads from the offset to the end of the SOS segment into the frame (its data start included); raises
// 103 for what is not baseline JPEG structure and 134 for other processes. The tables the frame names
// may still be missing: CompleteJpegFrame checks them once the caller has added its own.
JpegMarkers ReadJpegMarkers(int fd, uint64_t nStart, JpegContainer container, JpegFrame& frame);
// Requires every table that the frame and its scan name and sampling ratios that are whole numbers,
// and sets the sampling maxima.
void CompleteJpegFrame(JpegFrame& frame);

// Tables kept outside the stream, as a TIFF directory may hold them: a Huffman table of class 0 (DC)
// or 1 (AC) with as many symbols as its counts give, and an 8-bit quantisation table in zig-zag
// order. 103 for what a DHT could not hold.
void DefineJpegHuffmanTable(JpegFrame& frame, unsigned nClass, unsigned nId,
                            const std::array<uint8_t, 16>& counts, const uint8_t* pSymbols);
void DefineJpegQuantisationTable(JpegFrame& frame, unsigned nId, const uint8_t* pZigzag);

// A JPEG file: fills the frame and the record's size, depth, palette and dpi.
void ParseJpegHeader(int fd, JpegFrame& frame, FilterFileInfo& info);

// Where the entropy-coded data of a strip at the offset starts: past the SOS segment that may open
// it, which must fit the frame. With bRequired the segment must be there (103; 101 when the marker
// cannot be read).
uint64_t JpegScanDataStart(int fd, uint64_t nAt, const JpegFrame& frame, bool bRequired);
