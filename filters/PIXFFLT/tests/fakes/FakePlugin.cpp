// A stand-in plug-in for the dispatcher's tests: it answers from memory and counts what reaches it.
// Built once whole and once without "FltWriteFile".

#include "filters/FilterFileInfo.h"
#include "filters/FilterHandleRec.h"

namespace {

int g_nNewPageCalls = 0;

} // namespace

extern "C" {

int32_t FltGetFileInfo(FilterFileInfo* info) {
    info->width = 11;
    info->error = FLT_OK;
    return FLT_OK;
}

// A width of 999 asks the fake to fail its open.
FilterHandle FltOpenFile(FilterFileInfo* info) {
    if (info->width == 999) {
        info->error = FLT_ERR_FORMAT;
        return nullptr;
    }
    info->error = FLT_OK;
    return new FilterHandleRec;
}

int32_t FltCloseFile(FilterHandle h, int32_t commit) {
    delete h;
    return commit != 0 ? FLT_OK : 5;
}

int32_t FltNewPage(FilterHandle, FilterFileInfo*) {
    ++g_nNewPageCalls;
    return FLT_OK;
}

int32_t FltReadFile(FilterHandle, uint8_t* rows, uint32_t count, int32_t* done) {
    rows[0] = 42;
    *done = static_cast<int32_t>(count);
    return FLT_OK;
}

#ifndef FAKE_WITHOUT_WRITE
int32_t FltWriteFile(FilterHandle, const uint8_t*, uint32_t count, int32_t* done) {
    *done = static_cast<int32_t>(count) + 1000;
    return FLT_OK;
}
#endif

__attribute__((visibility("default"))) int FakeNewPageCalls() {
    return g_nNewPageCalls;
}
}
