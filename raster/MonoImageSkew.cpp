// The 1-bit image's skew measurement: every row through the skew detector, 512 at a time.
#include "common/MemoryException.h"
#include "raster/MonoImage.h"
#include "raster/SkewDetector.h"
#include "raster/ZeroedTable.h"

#include <algorithm>

int CMonoImage::DetectSkew(double* pAngle, CProgressSink* pProgress) {
    constexpr int32_t kChunk = 512;
    CSkewDetector detector;
    std::vector<uint8_t> rows;
    try {
        rows = ZeroedTable<uint8_t>(size_t(kChunk) * size_t(m_nRowStride));
    } catch (const CMemoryException&) {
        return 0;
    }
    if (!BeginRead(0, 0))
        return 0;
    // Rows come in bitmap order, as shown, so the ink is the foreground index's bits.
    detector.Begin(uint32_t(m_nWidth), 4, ForegroundIndex() == 0, false);
    for (int32_t y = 0; y < m_nHeight;) {
        const int32_t n = std::min(kChunk, m_nHeight - y);
        const int32_t nRead = ReadRows(rows.data(), n);
        if (nRead <= 0)
            break;
        detector.ScanRows(rows.data(), uint32_t(nRead));
        if (pProgress)
            pProgress->OffsetPos(nRead);
        y += nRead;
    }
    EndPutRows(true);
    detector.Compute();
    *pAngle = detector.GetAngle();
    return 1;
}
