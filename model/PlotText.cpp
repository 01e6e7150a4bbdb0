#include "model/PlotText.h"

#include "model/DrawPage.h"
#include "platform/ByteSink.h"

CPlotText::CPlotText(const CDrawPage& page, size_t nExpected) : m_page(page) {
    m_text.reserve(nExpected);
}

CPlotText& CPlotText::AddPoint(const CPointD& pt) {
    m_page.AppendPlotPoint(m_text, pt);
    return *this;
}

CPlotText& CPlotText::AddLength(double dLength) {
    m_page.AppendPlotLength(m_text, dLength);
    return *this;
}

CPlotText& CPlotText::AddAngle(double dAngle) {
    m_page.AppendPlotAngle(m_text, dAngle, true);
    return *this;
}

CPlotText& CPlotText::AddMoveUnlessJoined(const CPointD& pt) {
    if (!m_page.m_bJoined)
        Add('M').AddPoint(pt).Add(',');
    return *this;
}

bool CPlotText::WriteTo(CByteSink& sink) const {
    // A joined object of one point has nothing to say.
    if (m_text.empty())
        return true;
    return sink.Write(m_text);
}
