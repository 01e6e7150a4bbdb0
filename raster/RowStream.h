#pragma once
// Rows streamed out of one image (and into another) with every session ended on every way out; a
// refused read or append raises CNotSupportedException.

#include "platform/ProgressSink.h"
#include "raster/PixelTransform.h"
#include "raster/RasterImage.h"

class CRowStream {
public:
    CRowStream(CRasterImage& source, CRasterImage& target) : CRowStream(source, &target) {}
    explicit CRowStream(CRasterImage& source) : CRowStream(source, nullptr) {}
    CRowStream(const CRowStream&) = delete;
    CRowStream& operator=(const CRowStream&) = delete;
    ~CRowStream();

    void Read(uint8_t* pRow) { ReadBlock(pRow, 1); }
    void Put(const uint8_t* pRow) { PutBlock(pRow, 1); }
    // A block of rows in bitmap order, its lowest row first in memory.
    void ReadBlock(uint8_t* pRows, int32_t nCount);
    void PutBlock(const uint8_t* pRows, int32_t nCount);

private:
    CRowStream(CRasterImage& source, CRasterImage* pTarget);
    [[noreturn]] void Fail();

    CRasterImage& m_source;
    CRasterImage* m_pTarget;
};

// Every row of the source through the transform into the target, which is open for writing.
// Progress: 1 per row.
void TransformRows(CRasterImage& source, CRasterImage& target, CPixelTransform& transform,
                   CProgressSink* pProgress);
