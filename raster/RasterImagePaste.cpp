// Pasting an image or a block of pixels into a raster image, combined with what is there as the
// image shows it: while a kind that inverts its pixels shows inverted, each operation is replaced
// by its De Morgan dual, so that the visible result is the one asked for.
#include "common/MemoryException.h"
#include "common/NotSupportedException.h"
#include "raster/RasterImage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using RowOp = void (CBandBuffer::*)(uint8_t*, const uint8_t*, int32_t) const;

// Both forms of one operation. Paste calls the chosen one on the prototype with the target row
// first and the source row second, and writes the target row back as the result.
struct PasteOps {
    RowOp normal;
    RowOp inverted;
    bool bInvertAfter; // the inverted form needs the row inverted after the operation
};

// Modes 1-9: the operation while the image shows normally, and while it shows inverted.
constexpr PasteOps kPasteOps[] = {
    {&CBandBuffer::RowAnd, &CBandBuffer::RowNotAnd, false},
    {&CBandBuffer::RowOr, &CBandBuffer::RowNotOr, false},
    {&CBandBuffer::RowXor, &CBandBuffer::RowNotXor, false},
    {&CBandBuffer::RowNotAnd, &CBandBuffer::RowAnd, false},
    {&CBandBuffer::RowNotOr, &CBandBuffer::RowOr, false},
    {&CBandBuffer::RowNotXor, &CBandBuffer::RowXor, false},
    {&CBandBuffer::RowAndNot, &CBandBuffer::RowOr, false},
    {&CBandBuffer::RowOrNot, &CBandBuffer::RowAnd, false},
    {&CBandBuffer::RowXorNot, &CBandBuffer::RowXor, true},
};

} // namespace

// The base has no palette to match against. The empty result makes Paste take the source's pixel
// values as they are.
std::vector<uint32_t> CRasterImage::MapPaletteQuads(const uint8_t*, int) const {
    return {};
}

// Each colour is split into four bytes, bits 16-23 first, then 8-15, then 0-7, then a zero:
// 0x112233 becomes 11 22 33 00. A null pointer leaves the list empty and passes a count of 0.
std::vector<uint32_t> CRasterImage::MapPaletteColours(const uint32_t* pColours, int nCount) const {
    std::vector<uint8_t> quads;
    for (int i = 0; pColours && i < nCount; ++i)
        quads.insert(quads.end(),
                     {uint8_t(pColours[i] >> 16), uint8_t(pColours[i] >> 8), uint8_t(pColours[i]), 0});
    return MapPaletteQuads(quads.data(), pColours ? nCount : 0);
}

// The shared walk of both paste calls. nextRow must deliver the rows from the top, n pixels each,
// as it is called once per row. Failures leave by exception, so the result is always 1.
template <typename RowSource>
int CRasterImage::Paste(const CDeviceRect& given, CProgressSink* pProgress, int nMode,
                        const std::vector<uint32_t>& translation, RowSource nextRow) {
    // The screen image remembers this count, so raising it marks the screen image as out of date.
    ++m_nCellChanges;
    CDeviceRect rect = given;
    // The cells hold a mirrored picture, so the columns are counted from the other side: in a
    // width of 100, columns 10 to 30 become 70 to 90.
    if (m_bMirroredWorking)
        rect =
            CDeviceRect{m_nWidth - given.left, given.top, m_nWidth - given.right, given.bottom}.Normalized();
    const int32_t n = rect.right - rect.left;
    const bool bShownInverted = m_bInvertedWorking && InvertsOnFiling();
    std::vector<uint8_t> source;
    std::vector<uint8_t> target;
    std::vector<uint8_t> part;
    try {
        source.resize(size_t(m_pPrototype->RowStride(n)) + 4);
        target.resize(source.size());
        part.resize(size_t(m_pPrototype->RowStride(kCellSize)) + 4);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    ForEachCellRow(rect, pProgress, [&](const std::vector<CBandBuffer*>& cells, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            nextRow(source.data());
            // One byte is taken as one pixel and used as an index, so a table may only be given
            // for 8-bit pixels and needs an entry for each value in the source.
            if (!translation.empty())
                for (int32_t x = 0; x < n; ++x)
                    source[size_t(x)] = uint8_t(translation[source[size_t(x)]]);
            if (m_bMirroredWorking)
                m_pPrototype->ReverseRow(source.data(), n);
            const uint8_t* pResult = source.data();
            // Mode 0 replaces the pixels, so the old row need not be gathered; the source only has
            // to be inverted when the image shows inverted.
            if (nMode == 0) {
                if (bShownInverted)
                    m_pPrototype->CopyInverted(source.data(), source.data(), n);
            } else {
                // The old row is collected from all the cells it crosses, so that the operation
                // runs once over the whole width. A mode outside 0 to 9 writes this row back
                // unchanged.
                GatherRow(cells, rect, y, target.data(), part.data());
                if (nMode >= 1 && nMode <= 9) {
                    const PasteOps& ops = kPasteOps[nMode - 1];
                    (m_pPrototype.get()->*(bShownInverted ? ops.inverted : ops.normal))(target.data(),
                                                                                        source.data(), n);
                    if (bShownInverted && ops.bInvertAfter)
                        m_pPrototype->CopyInverted(target.data(), target.data(), n);
                }
                pResult = target.data();
            }
            // Counts the pixels already handed out, which is where the next cell's share starts in
            // the row: after a span of 24 pixels the second cell reads from pixel 24.
            int32_t nDone = 0;
            for (CBandBuffer* pCell : cells) {
                int32_t x0 = 0;
                int32_t x1 = 0;
                CellSpan(*pCell, rect, x0, x1);
                pCell->WriteSpan(pResult, y - pCell->Rect().top, x0, x1, nDone);
                nDone += x1 - x0;
            }
        }
    });
    return 1;
}

int CRasterImage::PasteImage(const CDevicePoint& origin, CRasterImage& source, CProgressSink* pProgress,
                             int nMode) {
    const CDeviceRect rect = {origin.x, origin.y, origin.x + source.Width(), origin.y + source.Height()};
    // BeginRead stands last so that a call refused for another reason does not open the source. An
    // image cannot be its own source, since ending its read below would stop the rows.
    if (m_bWriting || m_cells.empty() || origin.x < 0 || origin.y < 0 || rect.right > m_nWidth ||
        rect.bottom > m_nHeight || &source == this ||
        source.Prototype().BitsPerPixel() != m_pPrototype->BitsPerPixel() ||
        !std::all_of(m_cells.begin(), m_cells.end(), [](const auto& p) { return p != nullptr; }) ||
        !source.BeginRead(0, 0))
        return 0;
    EndPutRows(true); // a read of this image in progress ends
    const CDibInfo* pSourceInfo = source.GetDibInfo();
    const std::vector<uint32_t> translation =
        pSourceInfo ? MapPaletteQuads(pSourceInfo->ColourTable(), pSourceInfo->ColourCount())
                    : std::vector<uint32_t>();
    // The source was opened for reading above, so its read is ended on failure too before the
    // exception goes on.
    try {
        Paste(rect, pProgress, nMode, translation, [&](uint8_t* pRow) {
            if (source.ReadRows(pRow, 1) != 1)
                throw CNotSupportedException();
        });
    } catch (...) {
        source.EndPutRows(true);
        throw;
    }
    source.EndPutRows(true);
    return 1;
}

int CRasterImage::PastePixels(const CDeviceRect& rect, const uint8_t* pPixels, CProgressSink* pProgress,
                              int nMode) {
    if (m_bWriting || m_cells.empty() || !pPixels || rect.left < 0 || rect.top < 0 || rect.right > m_nWidth ||
        rect.bottom > m_nHeight || rect.IsEmpty() ||
        !std::all_of(m_cells.begin(), m_cells.end(), [](const auto& p) { return p != nullptr; }))
        return 0;
    EndPutRows(true);
    const size_t nStride = size_t(m_pPrototype->RowStride(rect.right - rect.left));
    int32_t nRow = rect.bottom - rect.top;
    // The block holds its last row first while the walk starts at the top, so the row number
    // counts down: with three rows the offsets are 2, 1 and 0 strides. The empty table means no
    // translation of pixel values.
    return Paste(rect, pProgress, nMode, {},
                 [&](uint8_t* pRow) { std::memcpy(pRow, pPixels + size_t(--nRow) * nStride, nStride); });
}
