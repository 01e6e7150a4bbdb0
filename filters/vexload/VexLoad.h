/* The image import library: GIF, TIFF and JPEG files as one packed device-independent bitmap
 * (40-byte header, colour table, rows bottom-up padded to 4 bytes) in a block that the caller
 * frees with free(). */
#ifndef VEXLOAD_H
#define VEXLOAD_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DibBlock {
    void* pData;
    size_t nSize;
} DibBlock;

enum VexLoadResult {
    VEXLOAD_OK = 0,
    VEXLOAD_NO_MEMORY = 1,
    VEXLOAD_CANNOT_READ = 2,
    VEXLOAD_NOT_SUPPORTED = 3,
    VEXLOAD_BAD_DATA = 4,
    VEXLOAD_OTHER = 5
};

/* *pOut is set only when the result is VEXLOAD_OK. */
int LoadGIF(const char* pszPath, DibBlock* pOut);
int LoadTIFF(const char* pszPath, DibBlock* pOut);
int LoadJPEG(const char* pszPath, DibBlock* pOut);

#ifdef __cplusplus
}
#endif

#endif
