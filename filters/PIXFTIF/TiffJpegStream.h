#pragma once
// The JPEG stream of a TIFF page (compression 6): the interchange stream that the directory points
// at, with the tables and restart interval it lacks taken from the directory.

#include "filters/FilterFileInfo.h"
#include "filters/PIXFTIF/TiffFile.h"
#include "filters/jpeg/JpegFrame.h"

#include <optional>

// The directory entries that place a page's stream and its tables.
struct TiffJpegTags {
    std::optional<TiffEntry> interchange;     // JPEGInterchangeFormat
    std::optional<TiffEntry> restartInterval; // JPEGRestartInterval
    std::optional<TiffEntry> quantisation;    // JPEGQTables
    std::optional<TiffEntry> dcTables;        // JPEGDCTables
    std::optional<TiffEntry> acTables;        // JPEGACTables
};

// Reads the stream up to its scan into a frame ready for decoding, and puts the frame's size and
// depth, and a JFIF density above 0 in dots per inch or centimetre, into the record. 103 for a stream
// or tables that cannot be read, or a table entry with more distinct offsets than table slots; 134
// for an APP1 segment.
JpegFrame ReadTiffJpegStream(const CTiffFile& file, const TiffJpegTags& tags, FilterFileInfo& info);
