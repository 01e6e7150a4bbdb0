// The image base's window filters: the source read from its top one row at a time through the
// kind's filter into a new image of the same size.
#include "raster/RasterImage.h"
#include "raster/RowStream.h"
#include "raster/ZeroedTable.h"

std::unique_ptr<CRasterImage> CRasterImage::Smooth(int nSetting, CProgressSink* pProgress) {
    const WindowStep step = NewWindowStep(false, nSetting, 0);
    return step ? FilterThroughWindow(step, pProgress) : nullptr;
}

std::unique_ptr<CRasterImage> CRasterImage::Sharpen(int nSetting, CProgressSink* pProgress, int nOption) {
    const WindowStep step = NewWindowStep(true, nSetting, nOption);
    return step ? FilterThroughWindow(step, pProgress) : nullptr;
}

std::unique_ptr<CRasterImage> CRasterImage::FilterThroughWindow(const WindowStep& step,
                                                                CProgressSink* pProgress) {
    auto pImage = CreateLike(m_nWidth, m_nHeight, 0, false, false, 0);
    if (!pImage)
        return nullptr;
    std::vector<uint8_t> row = ZeroedTable<uint8_t>(size_t(m_nRowStride));
    CRowStream stream(*this, *pImage);
    int32_t nRead = 0;
    // Once every row is in, further steps only turn the filter's ring to bring out the last rows.
    for (int32_t nPut = 0; nPut < m_nHeight;) {
        if (nRead < m_nHeight) {
            stream.Read(row.data());
            ++nRead;
        }
        if (step(row.data()) == 0)
            continue;
        stream.Put(row.data());
        if (++nPut % 10 == 0 && pProgress)
            pProgress->OffsetPos(10);
    }
    return pImage;
}
