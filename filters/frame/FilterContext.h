#pragma once
// The frame that every format plug-in is built on: the life of a filter handle, the argument checks of
// the six entry points, and the hooks through which a format parses, decodes and encodes. A plug-in
// makes one context for reading or one for writing and overrides the hooks of that direction; the
// others refuse with 130. Hooks report failures by raising CFilterError; the entry points turn every
// exception into a result code.

#include "filters/FilterHandleRec.h"
#include "filters/frame/FilterError.h"

#include <cstdint>
#include <cstring>
#include <memory>

class CFilterContext : public FilterHandleRec {
public:
    CFilterContext() = default;
    CFilterContext(const CFilterContext&) = delete;
    CFilterContext& operator=(const CFilterContext&) = delete;
    virtual ~CFilterContext();

    // Reading: fills the caller's record from the header at the start of the open file.
    virtual void ParseHeader(FilterFileInfo& info);
    // Reading, once the record copy is in place: buffers and indexes.
    virtual void PrepareRead() {}
    virtual void ReadRow(uint8_t* pRow);

    // Writing: refuses a record that cannot be written and sets the data start.
    virtual void CheckWrite(const FilterFileInfo& info);
    // Writing: opens the output and places it at the data start. By default the target is created
    // (an older file is replaced).
    virtual void CreateOutput();
    virtual void PrepareWrite() {}
    virtual void WriteRow(const uint8_t* pRow);
    // Completes the file on a close with commit.
    virtual void Finish();
    // Throws away what was written: by default the target is closed and deleted.
    virtual void Discard();

    // Whether the record's page selects what is read (multipage readers): the defaults keep it.
    virtual bool KeepsRequestedPage() const { return false; }

    // Single-page formats accept a next page and do nothing.
    virtual void NewPage(FilterFileInfo& /*next*/) {}

    bool IsWriting() const { return (record.flags & FLT_FLAG_WRITE) != 0; }

    // For multipage readers: describes the page after next.page into next and the handle, which then
    // delivers that page from its first row. next must carry the handle's flags; a failure is also
    // stored in next.error.
    template <class Describe> void MoveToNextPage(FilterFileInfo& next, Describe&& describe);
    void CloseFile();

    uint64_t m_nRowBytes = 0; // (bitsPerPixel * width + 7) / 8
    uint32_t m_nRowsRead = 0;
    uint64_t m_nBytesWritten = 0;
    uint32_t m_nRowsWritten = 0;
    uint64_t m_nDataStart = 0;
};

// Makes a context for writing or for reading.
uint64_t PackedRowBytes(uint32_t nBitsPerPixel, uint32_t nWidth);
// What a reader's record holds before its header is parsed.
void WriteReaderDefaults(FilterFileInfo& info, bool bKeepPage);

template <class Describe> void CFilterContext::MoveToNextPage(FilterFileInfo& next, Describe&& describe) {
    try {
        FilterRequire(next.size >= FLT_INFO_MIN_SIZE && next.flags == record.flags, FLT_ERR_PARAM);
        FilterFileInfo described{};
        std::memcpy(&described, &next, FLT_INFO_MIN_SIZE); // the caller's record may end there
        described.page = static_cast<uint16_t>(next.page + 1);
        WriteReaderDefaults(described, true);
        describe(described);
        described.error = FLT_OK;
        std::memcpy(&next, &described, FLT_INFO_MIN_SIZE);
        std::memcpy(&record, &described, FLT_INFO_MIN_SIZE);
        m_nRowBytes = PackedRowBytes(record.bitsPerPixel, record.width);
        m_nRowsRead = 0;
    } catch (const CFilterError& error) {
        next.error = error.GetCode();
        throw;
    }
}

using FilterContextFactory = std::unique_ptr<CFilterContext> (*)(bool bWriting);

int32_t FrameGetFileInfo(FilterFileInfo* info, FilterContextFactory factory);
FilterHandle FrameOpenFile(FilterFileInfo* info, FilterContextFactory factory);
int32_t FrameReadFile(FilterHandle h, uint8_t* rows, uint32_t count, int32_t* done);
int32_t FrameWriteFile(FilterHandle h, const uint8_t* rows, uint32_t count, int32_t* done);
int32_t FrameNewPage(FilterHandle h, FilterFileInfo* next);
int32_t FrameCloseFile(FilterHandle h, int32_t commit);
