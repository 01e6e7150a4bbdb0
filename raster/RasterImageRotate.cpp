// The image base's small-angle turn: the source read from its top in chunks of a cell's height
// through the kind's shear rotator into a new image of the same size.
#include "common/MemoryException.h"
#include "common/NotSupportedException.h"
#include "raster/RasterImage.h"
#include "raster/RowStream.h"
#include "raster/ZeroedTable.h"

#include <algorithm>

std::unique_ptr<CRasterImage> CRasterImage::Rotate(double angle, bool bSmooth, CProgressSink* pProgress) {
    if (!(m_nCapabilities & 0x1))
        return nullptr;
    std::unique_ptr<CShearRotator> pRotator = NewRotator();
    RotationParams params;
    params.width = m_nWidth;
    params.height = m_nHeight;
    params.alignment = 4;
    params.fill = uint32_t(BackgroundIndex());
    params.rowsPerChunk = kCellSize;
    // A 1-bit image always turns by whole pixels.
    params.smooth = bSmooth && m_nPixelKind != pixelMono;
    if (const CDibInfo* pInfo = GetDibInfo()) {
        params.palette = pInfo->ColourTable();
        params.paletteCount = pInfo->ColourCount();
    }
    switch (pRotator->Setup(angle, params)) {
    case CShearRotator::resultDone:
        break;
    case CShearRotator::resultNothingToDo:
        // Turning by less than a pixel leaves the picture as it is.
        if (auto pCopy = Clone(pProgress))
            return pCopy;
        throw CNotSupportedException();
    case CShearRotator::resultNoMemory:
        throw CMemoryException();
    default:
        throw CNotSupportedException();
    }
    auto pImage = CreateLike(m_nWidth, m_nHeight, 0, false, false, 0);
    if (!pImage)
        throw CNotSupportedException();
    std::vector<uint8_t> chunk = ZeroedTable<uint8_t>(size_t(kCellSize) * size_t(m_nRowStride));
    CRowStream stream(*this, *pImage);
    for (int32_t y = 0; y < m_nHeight;) {
        const int32_t n = std::min(kCellSize, m_nHeight - y);
        stream.ReadBlock(chunk.data(), n);
        if (pRotator->Rotate(chunk.data(), n) != CShearRotator::resultDone)
            throw CNotSupportedException();
        if (const int32_t nReady = pRotator->ReadyRows())
            stream.PutBlock(pRotator->OutputRows(), nReady);
        if (pProgress)
            pProgress->OffsetPos(n);
        y += n;
    }
    return pImage;
}
