// The library's entry points: nothing is raised across them, and each internal code is mapped by
// one table.

#include "filters/vexload/VexLoad.h"

#include "filters/vexload/GifFile.h"
#include "filters/vexload/JpegLoader.h"
#include "platform/file/BufferedFile.h"

#include <new>

namespace {

constexpr uint32_t kByteBufferSize = 16384;

// The GIF decoder's codes by the library's.
constexpr int kGifResults[] = {VEXLOAD_OK, VEXLOAD_NO_MEMORY, VEXLOAD_BAD_DATA, VEXLOAD_NOT_SUPPORTED,
                               VEXLOAD_CANNOT_READ};

template <class Load> int Guarded(Load load) {
    try {
        return load();
    } catch (const std::bad_alloc&) {
        return VEXLOAD_NO_MEMORY;
    } catch (...) {
        return VEXLOAD_OTHER;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int LoadGIF(const char* pszPath, DibBlock* pOut) {
    return Guarded([&]() -> int {
        CBufferedFile file(kByteBufferSize);
        if (!pszPath || !pOut || !file.OpenFile(pszPath, CBufferedFile::modeRead))
            return VEXLOAD_CANNOT_READ;
        CGifFile gif;
        const int nCode = gif.Decode(file);
        if (nCode == CGifFile::ok)
            gif.Block().HandOut(*pOut);
        return nCode >= 0 && nCode < static_cast<int>(std::size(kGifResults)) ? kGifResults[nCode]
                                                                              : VEXLOAD_OTHER;
    });
}

extern "C" __attribute__((visibility("default"))) int LoadJPEG(const char* pszPath, DibBlock* pOut) {
    return Guarded([&]() -> int {
        if (!pszPath || !pOut)
            return VEXLOAD_CANNOT_READ;
        return LoadJpegFile(pszPath, *pOut);
    });
}
