/*
 * Keeps an outline as two parallel arrays, a type byte and a point for each entry, with a table of
 * loop lengths derived from the types. The constructor and loading rebuild that table after
 * setting the arrays, because finding an entry's loop depends on it. Storing writes the canvas
 * size, the count, the types and then the points, and loading reads them in that order.
 */
#include "tracer/OtlObj.h"

#include "tracer/ByteArchive.h"

COtlObj::COtlObj(int32_t nCanvasWidth, int32_t nCanvasHeight, std::vector<uint8_t>&& types,
                 std::vector<CPathPoint>&& points)
    : m_nCanvasWidth(nCanvasWidth), m_nCanvasHeight(nCanvasHeight), m_types(std::move(types)),
      m_points(std::move(points)) {
    BuildLoopIndex();
}

void COtlObj::Free() {
    m_types.clear();
    m_points.clear();
    m_loopLength.clear();
}

void COtlObj::BuildLoopIndex() {
    m_loopLength.clear();
    for (const uint8_t nType : m_types) {
        // The start entry is counted in its own loop: start, other, other, start, other gives
        // lengths 3 and 2.
        if (nType == PathType::kLoopStart)
            m_loopLength.push_back(0);
        if (!m_loopLength.empty())
            ++m_loopLength.back();
    }
}

COtlObj::CLoopSpan COtlObj::LoopOf(int32_t nIndex) const {
    int32_t nStart = 0;
    for (const int32_t nLength : m_loopLength) {
        if (nIndex < nStart + nLength)
            return {nStart, nLength};
        nStart += nLength;
    }
    // An index past the last loop gets an empty span.
    return {nStart, 0};
}

void COtlObj::Store(CByteWriter& out) const {
    out.PutI32(m_nCanvasWidth);
    out.PutI32(m_nCanvasHeight);
    out.PutI32(GetCount());
    out.PutBytes(m_types);
    for (const CPathPoint& pt : m_points) {
        out.PutI32(pt.x);
        out.PutI32(pt.y);
    }
}

void COtlObj::Load(CByteReader& in) {
    Free();
    const int32_t nWidth = in.GetI32();
    const int32_t nHeight = in.GetI32();
    const int32_t nCount = in.GetI32();
    // Nine bytes an entry: bound the count by what is left before allocating for it.
    if (nCount < 0 || static_cast<uint64_t>(nCount) * 9 > in.Remaining())
        throw CFileException(CFileException::endOfFile, 0, {});
    const auto types = in.GetBytes(static_cast<size_t>(nCount));
    std::vector<CPathPoint> points(static_cast<size_t>(nCount));
    for (CPathPoint& pt : points) {
        pt.x = in.GetI32();
        pt.y = in.GetI32();
    }
    // The members are set only after all the reads.
    m_nCanvasWidth = nWidth;
    m_nCanvasHeight = nHeight;
    m_types.assign(types.begin(), types.end());
    m_points = std::move(points);
    BuildLoopIndex();
}
