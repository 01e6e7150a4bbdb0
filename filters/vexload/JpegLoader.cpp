/*
 * Decodes a JPEG file through libjpeg into a bitmap block and turns libjpeg's errors into the
 * library's result codes. LoadJpegFile holds the file and the block while Decode drives libjpeg
 * between them. An error inside libjpeg leaves through ErrorExit, which jumps to the setjmp in
 * Decode; there the decompressor is destroyed and ClassOf translates the message code.
 */
#include "filters/vexload/JpegLoader.h"

#include "filters/vexload/DibBlockBuilder.h"
#include "filters/vexload/VexLoad.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// The manager must stay the first member: libjpeg passes on only a pointer to it, which ErrorExit
// casts to the whole structure to find the jump buffer.
struct CJpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so the only way out is the jump.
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

// Unit 1 is dots per inch and unit 2 dots per centimetre; otherwise the densities give no absolute
// size and the result is 0. For example, 72 per inch is 2834.65 per metre, rounded to 2835.
int32_t DensityToPelsPerMeter(unsigned nUnit, unsigned nDensity) {
    if (nUnit == 1)
        return static_cast<int32_t>(nDensity * 39.37007874015748 + 0.5);
    if (nUnit == 2)
        return static_cast<int32_t>(nDensity * 100);
    return 0;
}

// Decodes into the block, which lives in the caller's frame: a libjpeg error jumps back here over
// libjpeg's own frames only.
int Decode(std::FILE* pFile, CDibBlockBuilder& block) {
    jpeg_decompress_struct info;
    CJpegError error;
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // its errors through it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = ErrorExit;
    error.manager.output_message = SilentMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return ClassOf(error.manager.msg_code);
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, pFile);
    jpeg_read_header(&info, TRUE);
    const bool bGrey = info.jpeg_color_space == JCS_GRAYSCALE;
    // Colour comes out in the bitmap's blue, green, red order at once.
    info.out_color_space = bGrey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    int nResult = VEXLOAD_OK;
    if (info.num_components != (bGrey ? 1 : 3)) {
        nResult = VEXLOAD_NOT_SUPPORTED; // CMYK and the other colour spaces
    } else {
        jpeg_start_decompress(&info);
        if (info.output_width > INT32_MAX || info.output_height > INT32_MAX ||
            !block.Allocate(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height),
                            bGrey ? 8 : 24, bGrey ? 256 : 0)) {
            nResult = VEXLOAD_NO_MEMORY;
        } else {
            block.SetResolution(DensityToPelsPerMeter(info.density_unit, info.X_density),
                                DensityToPelsPerMeter(info.density_unit, info.Y_density));
            if (bGrey)
                block.SetGreyRamp();
            while (info.output_scanline < info.output_height) {
                JSAMPROW rows[1] = {block.RowFromTop(static_cast<int32_t>(info.output_scanline))};
                jpeg_read_scanlines(&info, rows, 1);
            }
            // libjpeg raises an error here if rows are still unread, so this follows the full loop
            // only. The other paths go straight to jpeg_destroy_decompress, which also ends an
            // unfinished decompression.
            jpeg_finish_decompress(&info);
        }
    }
    jpeg_destroy_decompress(&info);
    return nResult;
}

} // namespace

int LoadJpegFile(const char* pszPath, DibBlock& result) {
    std::FILE* pFile = std::fopen(pszPath, "rb");
    if (!pFile)
        return VEXLOAD_CANNOT_READ;
    CDibBlockBuilder block;
    const int nResult = Decode(pFile, block);
    std::fclose(pFile);
    // The caller's result is written on success only; the file is closed in either case.
    if (nResult == VEXLOAD_OK)
        block.HandOut(result);
    return nResult;
}
