#pragma once
// The parts of an open filter handle that the dispatcher and the plug-ins share. A plug-in allocates
// the handle (its own state follows these parts) and frees it in its close; the dispatcher only
// writes the module and the entry addresses, which no plug-in touches.

#include "filters/FilterFileInfo.h"

struct FilterEntryPoints {
    FltOpenFileFunction pfnOpen = nullptr;
    FltCloseFileFunction pfnClose = nullptr;
    FltNewPageFunction pfnNewPage = nullptr;
    FltReadFileFunction pfnRead = nullptr;
    FltWriteFileFunction pfnWrite = nullptr;
};

struct FilterHandleRec {
    FilterFileInfo record{}; // the caller's record as it stood at the end of a successful open
    int fd = -1;             // the open file; -1 when none
    void* pModule = nullptr; // the dispatcher's hold on the plug-in
    FilterEntryPoints entries;
};
