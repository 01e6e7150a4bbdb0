// The image base's speck removal: the source read from its top one row at a time through the
// kind's speck filter into a new image of the same size.
#include "common/NotSupportedException.h"
#include "raster/RasterImage.h"
#include "raster/RowStream.h"
#include "raster/ZeroedTable.h"

#include <algorithm>

std::unique_ptr<CRasterImage> CRasterImage::RemoveSpecks(int nSize, CProgressSink* pProgress, int nOption) {
    std::unique_ptr<CSpeckFilter> pFilter = NewSpeckFilter();
    if (!pFilter || !pFilter->Setup(m_nWidth, m_nRowStride, nSize, ForegroundIndex() == 0, nOption))
        throw CNotSupportedException();
    auto pImage = CreateLike(m_nWidth, m_nHeight, 0, false, false, 0);
    if (!pImage)
        throw CNotSupportedException();
    const int32_t nBufferRows = std::max(pFilter->MostHeldRows(), 1);
    std::vector<uint8_t> rows = ZeroedTable<uint8_t>(size_t(nBufferRows) * size_t(m_nRowStride));
    CRowStream stream(*this, *pImage);
    auto deliver = [&](int32_t nDelivered) {
        for (int32_t i = 0; i < nDelivered; ++i)
            stream.Put(rows.data() + size_t(i) * size_t(m_nRowStride));
        if (pProgress && nDelivered > 0)
            pProgress->OffsetPos(nDelivered);
    };
    for (int32_t y = 0; y < m_nHeight; ++y) {
        stream.Read(rows.data());
        deliver(pFilter->Process(rows.data(), 1, false));
    }
    deliver(pFilter->Process(rows.data(), 0, true));
    return pImage;
}
