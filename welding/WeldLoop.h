#pragma once
// One closed outline: the copies of its segments in walking order, navigated cyclically.

#include "welding/WeldSegment.h"

#include <cstddef>
#include <utility>
#include <vector>

class WeldLoop {
public:
    // The copy keeps kind and geometry; state flags belong to the working segments only.
    void Append(const WeldSegment& s) {
        m_segments.push_back(s);
        m_segments.back().flag = 0;
    }
    void Erase(size_t pos) { m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(pos)); }
    void ReverseLine(size_t pos) {
        WeldSegment& s = m_segments[pos];
        const WeldPoint start = s.Start();
        s.SetStart(s.End());
        s.SetEnd(start);
    }

    size_t Count() const { return m_segments.size(); }
    size_t Next(size_t pos) const { return pos + 1 < m_segments.size() ? pos + 1 : 0; }
    WeldSegment& operator[](size_t pos) { return m_segments[pos]; }
    const WeldSegment& operator[](size_t pos) const { return m_segments[pos]; }
    const std::vector<WeldSegment>& Segments() const { return m_segments; }
    std::vector<WeldSegment>& Segments() { return m_segments; }

private:
    std::vector<WeldSegment> m_segments;
};
