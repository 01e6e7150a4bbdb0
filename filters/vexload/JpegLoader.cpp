#include "filters/vexload/JpegLoader.h"

#include "filters/vexload/VexLoad.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <utility>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

struct CJpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr pInfo) {
    std::longjmp(reinterpret_cast<CJpegError*>(pInfo->err)->jump, 1);
}

void SilentMessage(j_common_ptr) {}

// libjpeg's errors by the library's codes; the rest of the stream errors are bad data.
struct CErrorClass {
    int nMessage;
    int nResult;
};
constexpr CErrorClass kErrorClasses[] = {
    {JERR_OUT_OF_MEMORY, VEXLOAD_NO_MEMORY},
    {JERR_INPUT_EMPTY, VEXLOAD_CANNOT_READ},
    {JERR_FILE_READ, VEXLOAD_CANNOT_READ},
    {JERR_NO_SOI, VEXLOAD_NOT_SUPPORTED},
    {JERR_SOF_UNSUPPORTED, VEXLOAD_NOT_SUPPORTED},
    {JERR_BAD_PRECISION, VEXLOAD_NOT_SUPPORTED},
    {JERR_ARITH_NOTIMPL, VEXLOAD_NOT_SUPPORTED},
    {JERR_CCIR601_NOTIMPL, VEXLOAD_NOT_SUPPORTED},
    {JERR_CONVERSION_NOTIMPL, VEXLOAD_NOT_SUPPORTED},
    {JERR_FRACT_SAMPLE_NOTIMPL, VEXLOAD_NOT_SUPPORTED},
    {JERR_NOTIMPL, VEXLOAD_NOT_SUPPORTED},
    {JERR_NOT_COMPILED, VEXLOAD_NOT_SUPPORTED},
    {JERR_IMAGE_TOO_BIG, VEXLOAD_NOT_SUPPORTED},
};

int ClassOf(int nMessage) {
    for (const CErrorClass& c : kErrorClasses)
        if (c.nMessage == nMessage)
            return c.nResult;
    return nMessage > 0 && nMessage < JMSG_LASTMSGCODE ? VEXLOAD_BAD_DATA : VEXLOAD_OTHER;
}

// The result block as plain memory, so that nothing of C++ lives across a longjmp.
struct COutput {
    unsigned char* pData;
    size_t nSize;
    size_t nStride;
    size_t nRowsLeft;
    int nResult;
};

void PutU32(unsigned char* p, unsigned v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t DensityToPelsPerMeter(unsigned nUnit, unsigned nDensity) {
    if (nUnit == 1)
        return static_cast<int32_t>(nDensity * 39.37007874015748 + 0.5);
    if (nUnit == 2)
        return static_cast<int32_t>(nDensity * 100);
    return 0;
}

// Allocates and heads the block once the size is known; false with the result set otherwise.
bool StartOutput(const jpeg_decompress_struct& info, COutput& out) {
    const bool bGrey = info.out_color_space == JCS_GRAYSCALE;
    const unsigned long long nStride =
        (static_cast<unsigned long long>(info.output_width) * (bGrey ? 1 : 3) + 3) / 4 * 4;
    const unsigned long long nImage = nStride * info.output_height;
    if (nImage > 0xFFFFFFFFull) {
        out.nResult = VEXLOAD_NO_MEMORY;
        return false;
    }
    const size_t nTable = bGrey ? 1024 : 0;
    out.nSize = 40 + nTable + static_cast<size_t>(nImage);
    out.pData = static_cast<unsigned char*>(std::calloc(1, out.nSize));
    if (!out.pData) {
        out.nResult = VEXLOAD_NO_MEMORY;
        return false;
    }
    out.nStride = static_cast<size_t>(nStride);
    out.nRowsLeft = info.output_height;
    unsigned char* h = out.pData;
    PutU32(h, 40);
    PutU32(h + 4, info.output_width);
    PutU32(h + 8, info.output_height);
    h[12] = 1;
    h[14] = bGrey ? 8 : 24;
    PutU32(h + 20, static_cast<unsigned>(nImage));
    PutU32(h + 24, static_cast<unsigned>(DensityToPelsPerMeter(info.density_unit, info.X_density)));
    PutU32(h + 28, static_cast<unsigned>(DensityToPelsPerMeter(info.density_unit, info.Y_density)));
    for (size_t i = 0; i < nTable / 4; ++i)
        std::memset(h + 40 + 4 * i, static_cast<int>(i), 3);
    return true;
}

// Decodes into out; a libjpeg error jumps back here with nothing but plain data alive.
void Decode(std::FILE* pFile, COutput& out) {
    jpeg_decompress_struct info;
    CJpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = ErrorExit;
    error.manager.output_message = SilentMessage;
    if (setjmp(error.jump)) {
        out.nResult = ClassOf(error.manager.msg_code);
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, pFile);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    if (info.num_components != (info.jpeg_color_space == JCS_GRAYSCALE ? 1 : 3)) {
        out.nResult = VEXLOAD_NOT_SUPPORTED; // CMYK and other colour spaces
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_start_decompress(&info);
    if (!StartOutput(info, out)) {
        jpeg_destroy_decompress(&info);
        return;
    }
    const bool bGrey = info.out_color_space == JCS_GRAYSCALE;
    unsigned char* pBits = out.pData + 40 + (bGrey ? 1024 : 0);
    while (info.output_scanline < info.output_height) {
        if (out.nRowsLeft == 0) {
            out.nResult = VEXLOAD_BAD_DATA;
            jpeg_destroy_decompress(&info);
            return;
        }
        unsigned char* pRow = pBits + --out.nRowsLeft * out.nStride;
        JSAMPROW rows[1] = {pRow};
        jpeg_read_scanlines(&info, rows, 1);
        if (!bGrey)
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                std::swap(pRow[3 * x], pRow[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.nResult = VEXLOAD_OK;
}

} // namespace

int LoadJpegFile(const char* pszPath, DibBlock& result) {
    std::FILE* pFile = std::fopen(pszPath, "rb");
    if (!pFile)
        return VEXLOAD_CANNOT_READ;
    COutput out{nullptr, 0, 0, 0, VEXLOAD_OTHER};
    Decode(pFile, out);
    std::fclose(pFile);
    if (out.nResult != VEXLOAD_OK) {
        std::free(out.pData);
        return out.nResult;
    }
    result.pData = out.pData;
    result.nSize = out.nSize;
    return VEXLOAD_OK;
}
