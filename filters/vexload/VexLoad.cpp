// The library's entry points: nothing is raised across them, and each internal code is mapped by
// one table.

#include "filters/vexload/VexLoad.h"

#include "filters/vexload/GifFile.h"
#include "filters/vexload/JpegLoader.h"
#include "filters/vexload/TiffFile.h"
#include "platform/file/BufferedFile.h"

#include <new>

namespace {

constexpr uint32_t kByteBufferSize = 16384;

// The GIF decoder's codes by the library's.
constexpr int kGifResults[] = {VEXLOAD_OK, VEXLOAD_NO_MEMORY, VEXLOAD_BAD_DATA, VEXLOAD_NOT_SUPPORTED,
                               VEXLOAD_CANNOT_READ};

// The TIFF decoder's codes by the library's.
constexpr int kTiffResults[] = {VEXLOAD_OK,       VEXLOAD_NO_MEMORY,  VEXLOAD_BAD_DATA, VEXLOAD_NOT_SUPPORTED,
                                VEXLOAD_BAD_DATA, VEXLOAD_CANNOT_READ};

// A null path is refused here, before OpenFile could be given it; the caller reports it with the
// same code as a file that will not open.
bool OpenForReading(CBufferedFile& file, const char* pszPath) {
    return pszPath && file.OpenFile(pszPath, CBufferedFile::modeRead);
}

// Runs one decoder over one file and maps its own code through results: a CTiffFile code of 5
// (readFailed) picks the sixth entry, VEXLOAD_CANNOT_READ. *pOut is written only for code 0, so a
// failure leaves it as the caller had it.
template <class Decoder, size_t N>
int LoadWith(const char* pszPath, DibBlock* pOut, const int (&results)[N]) {
    CBufferedFile file(kByteBufferSize);
    if (!pOut || !OpenForReading(file, pszPath))
        return VEXLOAD_CANNOT_READ;
    Decoder decoder;
    const int nCode = decoder.Decode(file);
    if (nCode == 0)
        decoder.Block().HandOut(*pOut);
    // A code outside the table becomes VEXLOAD_OTHER instead of an index past its end.
    return nCode >= 0 && nCode < static_cast<int>(N) ? results[nCode] : VEXLOAD_OTHER;
}

// The callers are C functions, so an exception has to end here and become a code.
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
    return Guarded([&] { return LoadWith<CGifFile>(pszPath, pOut, kGifResults); });
}

extern "C" __attribute__((visibility("default"))) int LoadTIFF(const char* pszPath, DibBlock* pOut) {
    return Guarded([&] { return LoadWith<CTiffFile>(pszPath, pOut, kTiffResults); });
}

extern "C" __attribute__((visibility("default"))) int LoadJPEG(const char* pszPath, DibBlock* pOut) {
    // The declared int lets the enum constant and LoadJpegFile's result share one return type.
    return Guarded([&]() -> int {
        if (!pszPath || !pOut)
            return VEXLOAD_CANNOT_READ;
        return LoadJpegFile(pszPath, *pOut);
    });
}
