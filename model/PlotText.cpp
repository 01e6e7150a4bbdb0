#include "model/PlotText.h"

#include "model/DrawPage.h"
#include "platform/ByteSink.h"

CPlotText& CPlotText::AddPoint(const CPointD& pt) {
    m_page.FormatPlotPoint(pt, m_strX, m_strY);
    m_text += m_strX;
    m_text += ',';
    m_text += m_strY;
    return *this;
}

CPlotText& CPlotText::AddLength(double dLength) {
    m_page.FormatPlotLength(dLength, m_strX);
    m_text += m_strX;
    return *this;
}

CPlotText& CPlotText::AddAngle(double dAngle) {
    m_page.FormatPlotAngle(dAngle, m_strX, true);
    m_text += m_strX;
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
