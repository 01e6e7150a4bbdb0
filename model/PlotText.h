#pragma once
// The plot output of one object for one plot call, built whole and handed to the sink in one write,
// so that every object costs exactly one write to the printer queue or file.

#include "common/PointD.h"

#include <cstddef>
#include <string>
#include <string_view>

class CByteSink;
class CDrawPage;

class CPlotText {
public:
    static constexpr char kEndOfText = '\x03'; // ends each drawing record

    // nExpected: about how many bytes the object will write, so that the text grows once.
    explicit CPlotText(const CDrawPage& page, size_t nExpected = 0);

    CPlotText& Add(std::string_view text) {
        m_text += text;
        return *this;
    }
    CPlotText& Add(char c) {
        m_text += c;
        return *this;
    }
    // x "," y of the point through the page's plot transform.
    CPlotText& AddPoint(const CPointD& pt);
    CPlotText& AddLength(double dLength);
    // In tenths of a degree, with the page rotation added.
    CPlotText& AddAngle(double dAngle);
    // "M" x "," y ",": the move to an object's start, left out when the page says that the tool
    // already stands there.
    CPlotText& AddMoveUnlessJoined(const CPointD& pt);

    const std::string& Get() const { return m_text; }
    // Nothing is written for an empty text.
    bool WriteTo(CByteSink& sink) const;

private:
    const CDrawPage& m_page;
    std::string m_text;
};
