/*
 * Takes each entry point through its argument checks and then runs the format's hooks inside
 * Guarded, so that exceptions leave as result codes. Opening a reader parses the header into the
 * caller's record before copying it into the context; opening a writer checks the copied record
 * before the output is touched. The handle is the context itself, and its row counters tell where
 * the next transfer continues. A writer's file is kept only when it is closed with commit and
 * Finish succeeds.
 */
#include "filters/frame/FilterContext.h"

#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <unistd.h>

namespace {

// Runs a step of an entry point and turns whatever it raises into the entry point's result.
template <class Step> int32_t Guarded(Step&& step) noexcept {
    // The function is noexcept, so an exception that slipped past these handlers would end the
    // process. The last one turns anything unforeseen into a format error.
    try {
        step();
        return FLT_OK;
    } catch (const CFilterError& error) {
        return error.GetCode();
    } catch (const std::bad_alloc&) {
        return FLT_ERR_MEMORY;
    } catch (...) {
        return FLT_ERR_FORMAT;
    }
}

int32_t Fail(FilterFileInfo& info, int32_t nCode) {
    info.error = nCode;
    return nCode;
}

bool HasTerminatedName(const FilterFileInfo& info) {
    // The search is bounded by the array, because a name without a terminator would send open past
    // its end.
    return std::memchr(info.fileName, '\0', sizeof info.fileName) != nullptr;
}

// The checks that every entry point taking a record makes first; 0 when the record may be used.
int32_t CheckRecord(FilterFileInfo& info) {
    if (info.size < FLT_INFO_MIN_SIZE) {
        return FLT_ERR_PARAM;
    }
    return HasTerminatedName(info) ? FLT_OK : Fail(info, FLT_ERR_PARAM);
}

// Copies only what the caller allocated; a record without the quality means the default quality.
void CopyRecord(CFilterContext& context, const FilterFileInfo& info, uint32_t nCallerSize) {
    // Clearing first leaves zeros in the fields that a shorter caller's record does not have, and
    // the minimum below keeps a larger claimed size from overrunning the copy.
    context.record = FilterFileInfo{};
    std::memcpy(&context.record, &info, std::min<uint32_t>(nCallerSize, FLT_INFO_SIZE));
    if (nCallerSize <= FLT_INFO_MIN_SIZE) {
        context.record.jpegQuality = FLT_DEFAULT_JPEG_QUALITY;
    }
    context.m_nRowBytes = PackedRowBytes(context.record.bitsPerPixel, context.record.width);
}

void OpenForReading(CFilterContext& context, FilterFileInfo& info) {
    context.fd = open(info.fileName, O_RDONLY | O_CLOEXEC);
    FilterRequire(context.fd >= 0, FLT_ERR_OPEN);
    // The defaults go in before parsing, so a header parser needs to set only what differs from
    // them.
    WriteReaderDefaults(info, context.KeepsRequestedPage());
    context.ParseHeader(info);
}

CFilterContext* ContextOf(FilterHandle h) {
    // The cast is unchecked: the handle must come from FrameOpenFile and not have been closed yet.
    return static_cast<CFilterContext*>(h);
}

// The guards that reads and writes share; 0 when the rows may move.
int32_t CheckTransfer(FilterHandle h, const void* rows, bool bWriting, int32_t* done) {
    // done is checked and zeroed ahead of the other guards, so a call refused by them reports no
    // rows moved.
    if (done == nullptr) {
        return FLT_ERR_PARAM;
    }
    *done = 0;
    if (h == nullptr) {
        return FLT_ERR_PARAM;
    }
    const CFilterContext& context = *ContextOf(h);
    if (context.fd < 0) {
        return FLT_ERR_OPEN;
    }
    if (context.IsWriting() != bWriting || rows == nullptr) {
        return FLT_ERR_PARAM;
    }
    return FLT_OK;
}

// The rows a call may move: no further than the last row, and no more than done can count.
uint32_t RowsToMove(uint32_t nCount, uint32_t nRowsDone, uint32_t nHeight) {
    // The callers have already refused nRowsDone >= nHeight, so the subtraction cannot wrap. With
    // 90 of 100 rows done, a request for 25 moves 10.
    return std::min(
        {nCount, nHeight - nRowsDone, static_cast<uint32_t>(std::numeric_limits<int32_t>::max())});
}

} // namespace

CFilterContext::~CFilterContext() {
    CloseFile();
}

void CFilterContext::CloseFile() {
    if (fd >= 0) {
        close(fd);
        // Marks the file as closed, which makes a second call harmless and lets the entry points
        // refuse the handle.
        fd = -1;
    }
}

void CFilterContext::ParseHeader(FilterFileInfo&) {
    throw CFilterError(FLT_ERR_PARAM);
}

void CFilterContext::ReadRow(uint8_t*) {
    throw CFilterError(FLT_ERR_PARAM);
}

void CFilterContext::CheckWrite(const FilterFileInfo&) {
    // FrameOpenFile calls this before CreateOutput, so a format that cannot write refuses before
    // an existing file is truncated.
    throw CFilterError(FLT_ERR_PARAM);
}

void CFilterContext::WriteRow(const uint8_t*) {
    throw CFilterError(FLT_ERR_PARAM);
}

void CFilterContext::Finish() {
    throw CFilterError(FLT_ERR_PARAM);
}

void CFilterContext::CreateOutput() {
    fd = open(record.fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    FilterRequire(fd >= 0, FLT_ERR_OPEN);
    // CheckWrite must have set m_nDataStart by now. The space skipped here is left for the format
    // to fill.
    FilterRequire(lseek(fd, static_cast<off_t>(m_nDataStart), SEEK_SET) >= 0, FLT_ERR_SEEK);
}

void CFilterContext::Discard() {
    CloseFile();
    unlink(record.fileName);
}

void WriteReaderDefaults(FilterFileInfo& info, bool bKeepPage) {
    info.size = FLT_INFO_SIZE;
    info.dpi = 0;
    info.polarity = 1;
    info.width = 0;
    info.height = 0;
    if (!bKeepPage) {
        info.page = 1;
    }
    info.pageCount = 0;
    info.make[0] = '\0';
    info.software[0] = '\0';
    info.model[0] = '\0';
    info.bitsPerPixel = 1;
    info.colorCount = 0;
}

uint64_t PackedRowBytes(uint32_t nBitsPerPixel, uint32_t nWidth) {
    // Widening before the multiplication keeps large rows from overflowing 32 bits. Ten pixels of
    // 1 bit give (10 + 7) / 8 = 2 bytes.
    return (static_cast<uint64_t>(nBitsPerPixel) * nWidth + 7) / 8;
}

int32_t FrameGetFileInfo(FilterFileInfo* info, FilterContextFactory factory) {
    if (info == nullptr) {
        return FLT_ERR_PARAM;
    }
    if (const int32_t nCode = CheckRecord(*info)) {
        return nCode;
    }
    const int32_t nCode = Guarded([&] {
        // Always a reading context, whatever the record's flags say; it is destroyed, and its file
        // closed, when the step ends.
        const std::unique_ptr<CFilterContext> context = factory(false);
        OpenForReading(*context, *info);
    });
    return Fail(*info, nCode);
}

FilterHandle FrameOpenFile(FilterFileInfo* info, FilterContextFactory factory) {
    if (info == nullptr) {
        return nullptr;
    }
    if (CheckRecord(*info) != FLT_OK) {
        info->error = FLT_ERR_PARAM;
        return nullptr;
    }
    // Saved now because WriteReaderDefaults overwrites info->size, after which the length the
    // caller allocated would be lost.
    const uint32_t nCallerSize = info->size;
    std::unique_ptr<CFilterContext> context;
    bool bOutputCreated = false;
    const int32_t nCode = Guarded([&] {
        const bool bWriting = (info->flags & FLT_FLAG_WRITE) != 0;
        context = factory(bWriting);
        if (bWriting) {
            CopyRecord(*context, *info, nCallerSize);
            context->CheckWrite(context->record);
            info->page = 1;
            info->pageCount = 0;
            // Set before CreateOutput so that a failure between opening and seeking is cleaned up
            // too. The descriptor test below keeps a failed open from deleting a file that was not
            // opened.
            bOutputCreated = true;
            context->CreateOutput();
            context->PrepareWrite();
        } else {
            OpenForReading(*context, *info);
            // Copied only after parsing, so that PrepareRead sees the header's values and the row
            // size derived from them.
            CopyRecord(*context, *info, nCallerSize);
            context->PrepareRead();
        }
        // For a writer this takes up the page fields set above. It rebuilds the whole record, so
        // changes that hooks made to context->record itself do not survive.
        CopyRecord(*context, *info, nCallerSize);
    });
    if (nCode != FLT_OK) {
        if (bOutputCreated && context->fd >= 0) {
            // Guarded separately, so a failing cleanup cannot replace the code that caused it.
            Guarded([&] { context->Discard(); });
        }
        Fail(*info, nCode);
        return nullptr;
    }
    info->error = FLT_OK;
    // Ownership passes to the caller until FrameCloseFile takes it back.
    return context.release();
}

int32_t FrameReadFile(FilterHandle h, uint8_t* rows, uint32_t count, int32_t* done) {
    if (const int32_t nCode = CheckTransfer(h, rows, false, done)) {
        return nCode;
    }
    CFilterContext& context = *ContextOf(h);
    if (context.m_nRowsRead >= context.record.height) {
        return FLT_ERR_READ;
    }
    const uint32_t nRows = RowsToMove(count, context.m_nRowsRead, context.record.height);
    return Guarded([&] {
        // The counters advance only after a row succeeds. If the third of five rows raises, done
        // is 2 and the handle has moved on by two rows.
        for (uint32_t i = 0; i < nRows; ++i) {
            context.ReadRow(rows + static_cast<size_t>(i) * context.m_nRowBytes);
            ++context.m_nRowsRead;
            ++*done;
        }
    });
}

int32_t FrameWriteFile(FilterHandle h, const uint8_t* rows, uint32_t count, int32_t* done) {
    if (const int32_t nCode = CheckTransfer(h, rows, true, done)) {
        return nCode;
    }
    CFilterContext& context = *ContextOf(h);
    // Rows beyond the declared height are refused with an error, not ignored.
    if (context.m_nRowsWritten >= context.record.height) {
        return FLT_ERR_SEEK;
    }
    const uint32_t nRows = RowsToMove(count, context.m_nRowsWritten, context.record.height);
    return Guarded([&] {
        for (uint32_t i = 0; i < nRows; ++i) {
            context.WriteRow(rows + static_cast<size_t>(i) * context.m_nRowBytes);
            ++context.m_nRowsWritten;
            ++*done;
        }
    });
}

int32_t FrameNewPage(FilterHandle h, FilterFileInfo* next) {
    if (h == nullptr || next == nullptr) {
        return FLT_ERR_PARAM;
    }
    return Guarded([&] { ContextOf(h)->NewPage(*next); });
}

int32_t FrameCloseFile(FilterHandle h, int32_t commit) {
    if (h == nullptr) {
        return FLT_ERR_PARAM;
    }
    // Takes ownership at once, so the handle is gone after this call whatever code it returns.
    const std::unique_ptr<CFilterContext> context(ContextOf(h));
    if (context->fd < 0) {
        return FLT_ERR_OPEN;
    }
    if (!context->IsWriting()) {
        return FLT_OK;
    }
    if (commit == 0) {
        Guarded([&] { context->Discard(); });
        return FLT_OK;
    }
    const int32_t nCode = Guarded([&] { context->Finish(); });
    // An output that could not be completed is discarded, and the caller gets the code from
    // Finish, not from the cleanup.
    if (nCode != FLT_OK) {
        Guarded([&] { context->Discard(); });
    }
    return nCode;
}
