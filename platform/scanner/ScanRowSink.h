#pragma once
// Where the rows of a scanned image go, whatever holds them in the end: the description first,
// then each row from the top, packed ((bits per pixel x width + 7) / 8 bytes, padded with zeros to
// the description's row stride), colour in blue, green, red order and one-bit rows with 1 for black.

#include "platform/scanner/ScanImageInfo.h"

#include <cstdint>

class CScanRowSink {
public:
    virtual ~CScanRowSink() = default;

    // Room for the image described; false when there is none.
    virtual bool Begin(const CScanImageInfo& info) = 0;
    // False when the row finds no room.
    virtual bool PutRow(const uint8_t* pRow) = 0;
};
