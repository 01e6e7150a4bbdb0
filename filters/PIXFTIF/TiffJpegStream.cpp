/*
 * Builds a decodable JPEG frame for a TIFF page from two sources. The marker parser fills the
 * frame from the interchange stream first, and what it did not find there is taken from the tables
 * and the restart interval of the directory. Only then is the frame completed and its size, depth
 * and density copied to the record. Offsets or tables that cannot be read end the work with an
 * exception.
 */
#include "filters/PIXFTIF/TiffJpegStream.h"

#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/jpeg/JpegMarkerParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

constexpr size_t kTableSlots = 4;

enum class TableKind { quantisation, dc, ac };

// The offsets of an entry's tables, one per slot: the first is table 0, and each offset that differs
// from those before it takes the next free table.
std::vector<uint32_t> TableOffsets(const CTiffFile& file, const TiffEntry& entry) {
    std::vector<uint32_t> offsets;
    // Offsets 100, 200, 200 give tables 0 and 1. Repeats take no slot, so only a fifth distinct
    // offset is refused.
    for (uint32_t i = 0; i < entry.nCount; ++i) {
        const uint32_t nOffset = file.Value(entry, i);
        if (std::find(offsets.begin(), offsets.end(), nOffset) == offsets.end()) {
            FilterRequire(offsets.size() < kTableSlots, FLT_ERR_FORMAT);
            offsets.push_back(nOffset);
        }
    }
    return offsets;
}

std::vector<uint8_t> BytesAt(const CTiffFile& file, uint64_t nAt, size_t nBytes) {
    // The callers ask for at most 16 x 255 = 4080 bytes, so the file cannot force a large
    // allocation.
    std::vector<uint8_t> bytes(nBytes);
    FilterRequire(ReadExactlyAt(file.Descriptor(), bytes.data(), nBytes, nAt), FLT_ERR_FORMAT);
    return bytes;
}

// A quantisation table is 64 bytes in zig-zag order, a Huffman table 16 code counts and the symbols.
void DefineTables(const CTiffFile& file, const TiffEntry& entry, TableKind kind, JpegFrame& frame) {
    const std::vector<uint32_t> offsets = TableOffsets(file, entry);
    for (unsigned nId = 0; nId < offsets.size(); ++nId) {
        if (kind == TableKind::quantisation) {
            DefineJpegQuantisationTable(frame, nId, BytesAt(file, offsets[nId], 64).data());
            continue;
        }
        std::array<uint8_t, 16> counts{};
        const std::vector<uint8_t> countBytes = BytesAt(file, offsets[nId], counts.size());
        std::copy(countBytes.begin(), countBytes.end(), counts.begin());
        // The 16 counts add up to the number of symbols, which follow them directly in the file.
        const unsigned nSymbols = std::accumulate(counts.begin(), counts.end(), 0u);
        const std::vector<uint8_t> symbols = BytesAt(file, uint64_t{offsets[nId]} + counts.size(), nSymbols);
        DefineJpegHuffmanTable(frame, kind == TableKind::dc ? 0 : 1, nId, counts, symbols.data());
    }
}

} // namespace

JpegFrame ReadTiffJpegStream(const CTiffFile& file, const TiffJpegTags& tags, FilterFileInfo& info) {
    FilterRequire(tags.interchange.has_value(), FLT_ERR_FORMAT);
    JpegFrame frame;
    const JpegMarkers markers =
        ReadJpegMarkers(file.Descriptor(), file.Value(*tags.interchange), JpegContainer::tiff, frame);
    // Tables in the stream win. One flag covers both Huffman classes, so the directory supplies DC
    // and AC tables together or not at all.
    if (!markers.bHuffmanTables) {
        if (tags.dcTables) {
            DefineTables(file, *tags.dcTables, TableKind::dc, frame);
        }
        if (tags.acTables) {
            DefineTables(file, *tags.acTables, TableKind::ac, frame);
        }
    }
    if (!markers.bQuantisationTables && tags.quantisation) {
        DefineTables(file, *tags.quantisation, TableKind::quantisation, frame);
    }
    if (!markers.bRestartInterval && tags.restartInterval) {
        frame.nRestartInterval = file.Value(*tags.restartInterval);
    }
    // Comes after the directory's tables and interval have been added, so that the frame is
    // completed with them.
    CompleteJpegFrame(frame);

    // The stream's own size and depth replace the directory's, as the rows are decoded from the
    // stream.
    info.width = frame.nWidth;
    info.height = frame.nHeight;
    info.bitsPerPixel = frame.components.size() == 3 ? 24 : 8;
    // A density without units is an aspect ratio: the directory's resolution stays.
    if (markers.resolution.value_or(0) > 0 && !markers.bAspectRatioOnly) {
        // The field has 16 bits, so a density of 40000 is stored as 32767.
        info.dpi = static_cast<int16_t>(std::min<int32_t>(*markers.resolution, INT16_MAX));
    }
    return frame;
}
