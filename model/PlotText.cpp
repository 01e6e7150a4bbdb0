/*
 * Collects plot records in one growing buffer, then writes them at once. The text runs from
 * m_pBegin to m_pEnd, with room up to m_pLimit, first in m_inline and later in m_pHeap. Each
 * addition reserves its largest size, then moves m_pEnd past what it wrote.
 */
#include "model/PlotText.h"

#include "model/DrawPage.h"
#include "model/PlotNumberText.h"
#include "platform/ByteSink.h"

#include <algorithm>

CPlotText::CPlotText(const CDrawPage& page, size_t nExpected)
    : m_page(page), m_transform(page), m_pBegin(m_inline), m_pEnd(m_inline),
      m_pLimit(m_inline + kInlineRoom) {
    if (nExpected > kInlineRoom)
        Grow(nExpected);
}

void CPlotText::Grow(size_t nBytes) {
    const size_t nUsed = static_cast<size_t>(m_pEnd - m_pBegin);
    // With 1000 of 1024 bytes used and 32 more needed, the room becomes 2048.
    const size_t nRoom = std::max(2 * static_cast<size_t>(m_pLimit - m_pBegin), nUsed + nBytes);
    auto pHeap = std::make_unique_for_overwrite<char[]>(nRoom);
    std::memcpy(pHeap.get(), m_pBegin, nUsed);
    // This frees any earlier heap block, so the text must be copied out first.
    m_pHeap = std::move(pHeap);
    m_pBegin = m_pHeap.get();
    m_pEnd = m_pBegin + nUsed;
    m_pLimit = m_pBegin + nRoom;
}

CPlotText& CPlotText::AddLength(double dLength) {
    m_pEnd = m_page.WritePlotLength(Room(kThousandthsRoom), dLength);
    return *this;
}

CPlotText& CPlotText::AddAngle(double dAngle) {
    m_pEnd = m_page.WritePlotAngle(Room(kThousandthsRoom), dAngle, true);
    return *this;
}

CPlotText& CPlotText::AddMoveUnlessJoined(const CPointD& pt) {
    if (!m_page.m_bJoined)
        Add('M').AddPoint(pt).Add(',');
    return *this;
}

bool CPlotText::WriteTo(CByteSink& sink) const {
    // A joined object of one point has nothing to say.
    if (m_pEnd == m_pBegin)
        return true;
    return sink.Write(Get());
}
