// PIXFFLT: the six entry points, forwarded to the plug-in of the record's type code, which is always
// loaded by its full path in the dispatcher's own folder.

#include "filters/FilterFileInfo.h"
#include "filters/FilterHandleRec.h"
#include "filters/PIXFFLT/PluginTable.h"
#include "platform/module/ModuleLibrary.h"

#include <filesystem>
#include <memory>

namespace {

std::filesystem::path FindOwnFolder() noexcept {
    try {
        return FolderOfCodeAt(reinterpret_cast<const void*>(&FltOpenFile));
    } catch (...) {
        return {};
    }
}

// Found once, when the library is loaded; empty when the loader could not tell.
const std::filesystem::path g_ownFolder = FindOwnFolder();

// 0 with the plug-in loaded, or the code that ends the call.
int32_t LoadPlugin(int16_t nTypeCode, CModuleLibrary& plugin) {
    const char* pszFile = PluginFileName(nTypeCode);
    if (pszFile == nullptr) {
        return FLT_ERR_PARAM;
    }
    if (g_ownFolder.empty()) {
        return FLT_ERR_LIBRARY;
    }
    return plugin.Open(g_ownFolder / pszFile) ? FLT_OK : FLT_ERR_LIBRARY;
}

int32_t GetFileInfo(FilterFileInfo& info) {
    CModuleLibrary plugin;
    if (const int32_t nCode = LoadPlugin(info.typeCode, plugin)) {
        info.error = nCode;
        return nCode;
    }
    const auto pfnGetFileInfo = plugin.FindFunction<FltGetFileInfoFunction>("FltGetFileInfo");
    if (pfnGetFileInfo == nullptr) {
        info.error = FLT_ERR_LIBRARY;
        return FLT_ERR_LIBRARY;
    }
    return pfnGetFileInfo(&info);
}

// False when the plug-in lacks one of the five.
bool FindEntryPoints(const CModuleLibrary& plugin, FilterEntryPoints& entries) {
    entries.pfnOpen = plugin.FindFunction<FltOpenFileFunction>("FltOpenFile");
    entries.pfnClose = plugin.FindFunction<FltCloseFileFunction>("FltCloseFile");
    entries.pfnNewPage = plugin.FindFunction<FltNewPageFunction>("FltNewPage");
    entries.pfnRead = plugin.FindFunction<FltReadFileFunction>("FltReadFile");
    entries.pfnWrite = plugin.FindFunction<FltWriteFileFunction>("FltWriteFile");
    return entries.pfnOpen != nullptr && entries.pfnClose != nullptr && entries.pfnNewPage != nullptr &&
           entries.pfnRead != nullptr && entries.pfnWrite != nullptr;
}

FilterHandle OpenFile(FilterFileInfo& info) {
    auto plugin = std::make_unique<CModuleLibrary>();
    if (const int32_t nCode = LoadPlugin(info.typeCode, *plugin)) {
        info.error = nCode;
        return nullptr;
    }
    FilterEntryPoints entries;
    if (!FindEntryPoints(*plugin, entries)) {
        info.error = FLT_ERR_LIBRARY;
        return nullptr;
    }
    FilterHandle h = entries.pfnOpen(&info);
    if (h == nullptr) {
        return nullptr;
    }
    h->entries = entries;
    h->pModule = plugin.release();
    return h;
}

} // namespace

extern "C" int32_t FltGetFileInfo(FilterFileInfo* info) {
    if (info == nullptr) {
        return FLT_ERR_PARAM;
    }
    try {
        return GetFileInfo(*info);
    } catch (...) {
        info->error = FLT_ERR_MEMORY; // only building the plug-in's path can raise
        return FLT_ERR_MEMORY;
    }
}

extern "C" FilterHandle FltOpenFile(FilterFileInfo* info) {
    if (info == nullptr) {
        return nullptr;
    }
    try {
        return OpenFile(*info);
    } catch (...) {
        info->error = FLT_ERR_MEMORY;
        return nullptr;
    }
}

extern "C" int32_t FltCloseFile(FilterHandle h, int32_t commit) {
    if (h == nullptr) {
        return FLT_ERR_PARAM;
    }
    // The plug-in frees the handle, so its hold on the plug-in is taken first.
    const std::unique_ptr<CModuleLibrary> plugin(static_cast<CModuleLibrary*>(h->pModule));
    return h->entries.pfnClose(h, commit);
}

extern "C" int32_t FltNewPage(FilterHandle h, FilterFileInfo* next) {
    if (h == nullptr || next == nullptr) {
        return FLT_ERR_PARAM;
    }
    return h->entries.pfnNewPage(h, next);
}

extern "C" int32_t FltReadFile(FilterHandle h, uint8_t* rows, uint32_t count, int32_t* done) {
    if (h == nullptr) {
        return FLT_ERR_PARAM;
    }
    return h->entries.pfnRead(h, rows, count, done);
}

extern "C" int32_t FltWriteFile(FilterHandle h, const uint8_t* rows, uint32_t count, int32_t* done) {
    if (h == nullptr) {
        return FLT_ERR_PARAM;
    }
    return h->entries.pfnWrite(h, rows, count, done);
}
