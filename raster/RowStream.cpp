/*
 * Moves rows between two images and keeps their sessions paired: the constructor opens the source
 * for reading, and the destructor ends whatever is still open on either side. TransformRows drives
 * it as a loop of read, transform and append. The target has to be open for writing beforehand.
 */
#include "raster/RowStream.h"

#include "common/NotSupportedException.h"
#include "raster/ZeroedTable.h"

CRowStream::CRowStream(CRasterImage& source, CRasterImage* pTarget) : m_source(source), m_pTarget(pTarget) {
    if (!m_source.BeginRead(0, 0))
        Fail();
}

CRowStream::~CRowStream() {
    if (m_source.IsReading())
        m_source.EndPutRows(true);
    if (m_pTarget && m_pTarget->IsWriting())
        m_pTarget->EndPutRows(true);
}

void CRowStream::ReadBlock(uint8_t* pRows, int32_t nCount) {
    if (m_source.ReadRows(pRows, nCount) != nCount)
        Fail();
}

void CRowStream::PutBlock(const uint8_t* pRows, int32_t nCount) {
    if (!m_pTarget || m_pTarget->AppendRows(pRows, nCount) != nCount)
        Fail();
}

// A constructor that throws never gets its destructor run, so the target is ended here, with
// false, before the destructor could end it with true.
void CRowStream::Fail() {
    if (m_pTarget && m_pTarget->IsWriting())
        m_pTarget->EndPutRows(false);
    throw CNotSupportedException();
}

void TransformRows(CRasterImage& source, CRasterImage& target, CPixelTransform& transform,
                   CProgressSink* pProgress) {
    std::vector<uint8_t> row = ZeroedTable<uint8_t>(size_t(source.RowStride()));
    std::vector<uint8_t> out = ZeroedTable<uint8_t>(size_t(target.RowStride()));
    CRowStream stream(source, target);
    for (int32_t y = 0; y < source.Height(); ++y) {
        stream.Read(row.data());
        transform.Apply(out.data(), row.data());
        stream.Put(out.data());
        if (pProgress)
            pProgress->OffsetPos(1);
    }
}
