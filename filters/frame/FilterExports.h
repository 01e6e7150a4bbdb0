/*
 * Binds a plug-in's exported C functions to the shared frame functions. Getting information and
 * opening receive the plug-in's factory, because no context exists yet. The other four get only
 * the handle, and the frame reaches the format through its context's virtual hooks.
 */
#pragma once
// Emits the six entry points of a format plug-in on the frame. Use once, in the plug-in's export
// file, with a function that makes the plug-in's context.

#include "filters/FilterFileInfo.h"
#include "filters/frame/FilterContext.h"

// The factory must convert to FilterContextFactory: it takes a bool that is true for writing and
// returns a unique_ptr to a CFilterContext. The functions have C linkage, so their names carry no
// C++ mangling, and a second use in the same plug-in would define them twice. Every line of the
// body but the last needs its trailing backslash, or the macro ends early.
#define VOLTARI_FILTER_PLUGIN(factory)                                                                       \
    extern "C" int32_t FltGetFileInfo(FilterFileInfo* info) {                                                \
        return FrameGetFileInfo(info, factory);                                                              \
    }                                                                                                        \
    extern "C" FilterHandle FltOpenFile(FilterFileInfo* info) {                                              \
        return FrameOpenFile(info, factory);                                                                 \
    }                                                                                                        \
    extern "C" int32_t FltReadFile(FilterHandle h, uint8_t* rows, uint32_t count, int32_t* done) {           \
        return FrameReadFile(h, rows, count, done);                                                          \
    }                                                                                                        \
    extern "C" int32_t FltWriteFile(FilterHandle h, const uint8_t* rows, uint32_t count, int32_t* done) {    \
        return FrameWriteFile(h, rows, count, done);                                                         \
    }                                                                                                        \
    extern "C" int32_t FltNewPage(FilterHandle h, FilterFileInfo* next) {                                    \
        return FrameNewPage(h, next);                                                                        \
    }                                                                                                        \
    extern "C" int32_t FltCloseFile(FilterHandle h, int32_t commit) {                                        \
        return FrameCloseFile(h, commit);                                                                    \
    }
