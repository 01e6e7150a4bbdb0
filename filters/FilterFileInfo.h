/*
 * Gives separately built libraries one binary contract to call each other by. FltOpenFile takes a
 * record and returns a handle, which the read, write, new-page and close calls then need;
 * FltGetFileInfo works from the record alone. Numbers and byte offsets are thus part of the
 * interface: the codes have fixed values, the record is packed, and assertions stop the build if a
 * field moves. C linkage keeps the exported names the same for C and C++ code.
 */
#pragma once
/* The C interface of the raster file filters: the file-info record, its type and error codes, the
   opaque filter handle and the six entry points that the dispatcher and every format plug-in export. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
/* Keeps the entry points exported even when a library is built with hidden symbols as the default. */
#define FLT_API __attribute__((visibility("default")))
#else
#define FLT_API
#endif

/* The two record sizes differ by the 4 bytes of jpegQuality, the last field; the caller's size
   field tells which of the two it has. */
enum {
    FLT_INFO_SIZE = 1422,     /* size of the whole record */
    FLT_INFO_MIN_SIZE = 1418, /* the record without jpegQuality */
    FLT_FILE_NAME_SIZE = 260,
    FLT_DEFAULT_JPEG_QUALITY = 75
};

/* flags */
enum { FLT_FLAG_WRITE = 0x1, FLT_FLAG_BOTTOM_UP = 0x2 };

/* typeCode */
enum {
    /* The codes travel between libraries in the 16-bit typeCode, so existing ones must keep their
       numbers. They run without a gap from 0 to 39, and FLT_TYPE_COUNT is one past the last. */
    FLT_TYPE_BMP = 0,
    FLT_TYPE_RLC = 1,
    FLT_TYPE_IMG = 2,
    /* MM is TIFF's big-endian byte order and II its little-endian one; in each TIFF pair the II
       code is the MM code plus 1. */
    FLT_TYPE_TIFF_MM = 3,
    FLT_TYPE_TIFF_II = 4,
    FLT_TYPE_TIFF_G4_MM = 5,
    FLT_TYPE_TIFF_G4_II = 6,
    FLT_TYPE_CALS_G4 = 7,
    FLT_TYPE_GTX_G4 = 8,
    FLT_TYPE_PCX = 9,
    FLT_TYPE_TIFF_MULTI_MM = 10,
    FLT_TYPE_TIFF_MULTI_II = 11,
    FLT_TYPE_TIFF_G4_MULTI_MM = 12,
    FLT_TYPE_TIFF_G4_MULTI_II = 13,
    FLT_TYPE_TIFF_PACKBITS_MM = 14,
    FLT_TYPE_TIFF_PACKBITS_II = 15,
    FLT_TYPE_TIFF_PACKBITS_MULTI_MM = 16,
    FLT_TYPE_TIFF_PACKBITS_MULTI_II = 17,
    FLT_TYPE_TIFF_T4_MM = 18,
    FLT_TYPE_TIFF_T4_II = 19,
    FLT_TYPE_TIFF_T4_MULTI_MM = 20,
    FLT_TYPE_TIFF_T4_MULTI_II = 21,
    FLT_TYPE_TIFF_HUFFMAN_MM = 22,
    FLT_TYPE_TIFF_HUFFMAN_II = 23,
    FLT_TYPE_TIFF_HUFFMAN_MULTI_MM = 24,
    FLT_TYPE_TIFF_HUFFMAN_MULTI_II = 25,
    FLT_TYPE_SUN = 26,
    FLT_TYPE_SUN_RLE = 27,
    /* 28 to 31 are four codes of which only the ends have names, so test for the range. */
    FLT_TYPE_IGR_FIRST = 28,
    FLT_TYPE_IGR_LAST = 31,
    FLT_TYPE_DCX = 32,
    FLT_TYPE_JPEG = 33,
    FLT_TYPE_BMP_RLE8 = 34,
    FLT_TYPE_TIFF_JPEG_MM = 35,
    FLT_TYPE_TIFF_JPEG_II = 36,
    FLT_TYPE_TIFF_JPEG_MULTI_MM = 37,
    FLT_TYPE_TIFF_JPEG_MULTI_II = 38,
    FLT_TYPE_PDF = 39,
    FLT_TYPE_COUNT = 40
};

/* Results of the entry points (0 is success) and the record's error field. */
enum {
    FLT_OK = 0,
    FLT_ERR_OPEN = 100,
    FLT_ERR_READ = 101,
    FLT_ERR_SEEK = 102, /* also a write after the page is full */
    FLT_ERR_FORMAT = 103,
    FLT_ERR_MEMORY = 104,
    FLT_ERR_CORRUPT = 106,
    FLT_ERR_IGR_RUN_LIST = 107,
    FLT_ERR_RLC_SIZE = 109,
    FLT_ERR_PCX_SIZE = 115,
    FLT_ERR_IGR_TYPE_A = 118,
    FLT_ERR_IGR_TYPE_B = 119,
    FLT_ERR_TILED = 120,
    FLT_ERR_IGR_TYPE_C = 122,
    FLT_ERR_LZW = 123,
    FLT_ERR_CALS_TYPE2 = 125,
    FLT_ERR_WRITE = 129,
    FLT_ERR_PARAM = 130,
    FLT_ERR_LIBRARY = 131,
    FLT_ERR_T4_2D = 132,
    FLT_ERR_IGR_FLAGS = 133,
    FLT_ERR_UNSUPPORTED = 134,
    FLT_ERR_JPEG_SIZE = 135,
    FLT_ERR_SIZE_LIMIT = 136
};

#pragma pack(push, 1)
/* Blue comes first. At 4 bytes each, the 256 entries of the record's palette take 1024 bytes. */
typedef struct FilterRgbQuad {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
} FilterRgbQuad;

/* Packed: colorCount and jpegQuality sit at misaligned offsets, so they are only ever read and
   written by value, never through their address. */
typedef struct FilterFileInfo {
    /* Stays first, at offset 0, so that it can be read before anything is assumed about the
       record's length. */
    uint32_t size;
    int32_t error;
    uint32_t flags;
    /* The 260 bytes include the NUL, so a path has at most 259 bytes, and fewer characters if some
       take several bytes in UTF-8. */
    char fileName[FLT_FILE_NAME_SIZE]; /* UTF-8 path, NUL-terminated */
    char make[16];
    char software[64];
    char model[16];
    int16_t typeCode;
    int16_t dpi;
    uint32_t polarity;
    uint32_t width;
    uint32_t height;
    uint16_t page;
    uint16_t pageCount;
    uint16_t bitsPerPixel;
    uint32_t colorCount;
    FilterRgbQuad palette[256];
    int32_t jpegQuality; /* read only when size > FLT_INFO_MIN_SIZE */
} FilterFileInfo;
#pragma pack(pop)

#ifdef __cplusplus
#define FLT_STATIC_ASSERT(condition, text) static_assert(condition, text)
#else
#define FLT_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#endif
/* This also catches lost packing: with natural alignment colorCount would move from 390 to 392 and
   the record would grow to 1424 bytes. */
FLT_STATIC_ASSERT(sizeof(FilterFileInfo) == FLT_INFO_SIZE, "FilterFileInfo is 1422 bytes");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, error) == 4, "error");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, flags) == 8, "flags");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, fileName) == 12, "fileName");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, make) == 272, "make");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, software) == 288, "software");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, model) == 352, "model");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, typeCode) == 368, "typeCode");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, dpi) == 370, "dpi");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, polarity) == 372, "polarity");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, width) == 376, "width");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, height) == 380, "height");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, page) == 384, "page");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, pageCount) == 386, "pageCount");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, bitsPerPixel) == 388, "bitsPerPixel");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, colorCount) == 390, "colorCount");
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, palette) == 394, "palette");
/* 394 plus the palette's 1024 bytes is 1418, which is FLT_INFO_MIN_SIZE: the shorter record ends
   exactly where this field begins. */
FLT_STATIC_ASSERT(offsetof(FilterFileInfo, jpegQuality) == 1418, "jpegQuality");
#undef FLT_STATIC_ASSERT

/* An open file; only the library that returned it looks inside. */
typedef struct FilterHandleRec* FilterHandle;

FLT_API int32_t FltGetFileInfo(FilterFileInfo* info);
FLT_API FilterHandle FltOpenFile(FilterFileInfo* info);
FLT_API int32_t FltReadFile(FilterHandle h, uint8_t* rows, uint32_t count, int32_t* done);
FLT_API int32_t FltWriteFile(FilterHandle h, const uint8_t* rows, uint32_t count, int32_t* done);
FLT_API int32_t FltNewPage(FilterHandle h, FilterFileInfo* next);
FLT_API int32_t FltCloseFile(FilterHandle h, int32_t commit);

/* These types must match the prototypes above exactly. An entry point looked up by name at run
   time is cast to one of them, and the compiler cannot check that cast. */
typedef int32_t (*FltGetFileInfoFunction)(FilterFileInfo* info);
typedef FilterHandle (*FltOpenFileFunction)(FilterFileInfo* info);
typedef int32_t (*FltReadFileFunction)(FilterHandle h, uint8_t* rows, uint32_t count, int32_t* done);
typedef int32_t (*FltWriteFileFunction)(FilterHandle h, const uint8_t* rows, uint32_t count, int32_t* done);
typedef int32_t (*FltNewPageFunction)(FilterHandle h, FilterFileInfo* next);
typedef int32_t (*FltCloseFileFunction)(FilterHandle h, int32_t commit);

#ifdef __cplusplus
}
#endif
