#pragma once
// The plot output of one object for one plot call, built whole and handed to the sink in one write,
// so that every object costs exactly one write to the printer queue or file. The text is built in
// room of its own on the stack and moves to the heap only when it outgrows it, so that a page of
// small objects plots without an allocation per object.

#include "common/PointD.h"
#include "model/DrawPage.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class CByteSink;

class CPlotText {
public:
    static constexpr char kEndOfText = '\x03'; // ends each drawing record

    // nExpected: about how many bytes the object will write, so that the text grows once.
    explicit CPlotText(const CDrawPage& page, size_t nExpected = 0);
    CPlotText(const CPlotText&) = delete;
    CPlotText& operator=(const CPlotText&) = delete;

    CPlotText& Add(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        m_pEnd += text.size();
        return *this;
    }
    CPlotText& Add(char c) {
        *Room(1) = c;
        ++m_pEnd;
        return *this;
    }
    // x "," y of the point through the page's plot transform.
    CPlotText& AddPoint(const CPointD& pt) {
        m_pEnd = m_transform.WritePoint(Room(CDrawPage::CPlotTransform::kPointRoom), pt);
        return *this;
    }
    CPlotText& AddLength(double dLength);
    // In tenths of a degree, with the page rotation added.
    CPlotText& AddAngle(double dAngle);
    // "D" x "," y and the end of text: the draw record to the point. Inline, as AddPoint: the
    // records of a page are nearly all of this kind.
    CPlotText& AddDrawTo(const CPointD& pt) {
        char* p = Room(CDrawPage::CPlotTransform::kPointRoom + 2);
        *p++ = 'D';
        p = m_transform.WritePoint(p, pt);
        *p++ = kEndOfText;
        m_pEnd = p;
        return *this;
    }
    // "M" x "," y ",": the move to an object's start, left out when the page says that the tool
    // already stands there.
    CPlotText& AddMoveUnlessJoined(const CPointD& pt);

    std::string_view Get() const { return {m_pBegin, static_cast<size_t>(m_pEnd - m_pBegin)}; }
    // Nothing is written for an empty text.
    bool WriteTo(CByteSink& sink) const;

private:
    static constexpr size_t kInlineRoom = 1024;

    // At least nBytes of room at the end of the text.
    char* Room(size_t nBytes) {
        if (static_cast<size_t>(m_pLimit - m_pEnd) < nBytes)
            Grow(nBytes);
        return m_pEnd;
    }
    void Grow(size_t nBytes);

    const CDrawPage& m_page;
    const CDrawPage::CPlotTransform m_transform;
    char* m_pBegin;
    char* m_pEnd;
    char* m_pLimit;
    std::unique_ptr<char[]> m_pHeap;
    char m_inline[kInlineRoom];
};
