// Runs in a process of its own, so that LD_LIBRARY_PATH can be set before it starts:
//   DispatcherProbe <dispatcher> <type code> <plug-in file name>
// prints the dispatcher's answer to an information call, whether any library of that file name got
// loaded by it, and whether the loader's search path would have found one.

#include "filters/FilterFileInfo.h"
#include "platform/module/ModuleLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    CModuleLibrary dispatcher;
    if (!dispatcher.Open(argv[1])) {
        std::fprintf(stderr, "%s\n", dispatcher.GetError().c_str());
        return 3;
    }
    const auto pfnGetFileInfo = dispatcher.FindFunction<FltGetFileInfoFunction>("FltGetFileInfo");
    FilterFileInfo info{};
    info.size = FLT_INFO_SIZE;
    info.typeCode = static_cast<int16_t>(std::atoi(argv[2]));
    const int32_t nCode = pfnGetFileInfo(&info);
    void* pLoaded = dlopen(argv[3], RTLD_NOW | RTLD_NOLOAD);
    void* pReachable = dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
    std::printf("%d %d %d\n", nCode, pLoaded != nullptr ? 1 : 0, pReachable != nullptr ? 1 : 0);
    return 0;
}
