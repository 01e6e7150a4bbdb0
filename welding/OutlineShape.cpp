#include "welding/OutlineShape.h"

#include "welding/SegmentTests.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Folds e into p when they share an end: p's shared end moves to e's other end.
bool FoldInto(WeldSegment& p, const WeldSegment& e) {
    if (SamePoint(p.End(), e.End())) {
        p.SetEnd(e.Start());
    } else if (SamePoint(p.End(), e.Start())) {
        p.SetEnd(e.End());
    } else if (SamePoint(p.Start(), e.End())) {
        p.SetStart(e.Start());
    } else if (SamePoint(p.Start(), e.Start())) {
        p.SetStart(e.End());
    } else {
        return false;
    }
    return true;
}

} // namespace

void RemoveZeroLengthLines(WeldLoop& loop) {
    for (size_t pos = 0; pos < loop.Count();) {
        WeldSegment& s = loop[pos];
        if (!s.IsLine() || !SamePoint(s.Start(), s.End())) {
            ++pos;
            continue;
        }
        const WeldPoint end = s.End();
        const size_t before = (pos + loop.Count() - 1) % loop.Count();
        const size_t after = loop.Next(pos);
        if (loop[before].IsLine()) {
            loop[before].SetEnd(end);
        }
        if (loop[after].IsLine()) {
            loop[after].SetStart(end);
        }
        loop.Erase(pos);
    }
}

bool OrientLoop(WeldLoop& loop) {
    for (size_t pos = 0; pos < loop.Count(); ++pos) {
        const size_t next = loop.Next(pos);
        if (!loop[pos].IsLine() || !loop[next].IsLine()) {
            continue;
        }
        if (pos == 0 && SamePoint(loop[pos].Start(), loop[next].Start())) {
            loop.ReverseLine(pos);
        } else if (pos == 0 && SamePoint(loop[pos].Start(), loop[next].End())) {
            loop.ReverseLine(pos);
            loop.ReverseLine(next);
        } else if (SamePoint(loop[pos].End(), loop[next].End())) {
            loop.ReverseLine(next);
        }
        if (!SamePoint(loop[pos].End(), loop[next].Start())) {
            return false;
        }
    }
    return true;
}

void MergeStraightRuns(WeldLoop& loop) {
    if (loop.Count() < 4) {
        return;
    }
    // One pass, compacting in place: the loop is at every moment the merged elements [first, kept)
    // followed by the elements not yet reached [read, n), so removing the element after the current one
    // takes the next unread element or, once all are read, the first merged one.
    std::vector<WeldSegment>& segments = loop.Segments();
    const size_t n = segments.size();
    size_t first = 0, kept = 0, read = 0;
    const auto finish = [&] {
        segments.erase(std::move(segments.begin() + static_cast<std::ptrdiff_t>(read), segments.end(),
                                 segments.begin() + static_cast<std::ptrdiff_t>(kept)),
                       segments.end());
        segments.erase(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(first));
    };
    while (read < n) {
        if (kept != read) {
            segments[kept] = segments[read];
        }
        ++read;
        WeldSegment& current = segments[kept++];
        // The elements after the current one, in loop order, up to the first that does not run on.
        size_t runLength = 0;
        const size_t others = n - read + (kept - 1 - first);
        while (runLength < others) {
            const size_t ahead = read + runLength < n ? read + runLength : first + (read + runLength - n);
            if (!current.IsLine() || !segments[ahead].IsLine() ||
                !DirectionsParallel(current, segments[ahead])) {
                break;
            }
            ++runLength;
        }
        if (runLength == others) {
            finish();
            return;
        }
        for (size_t k = 0; k < runLength; ++k) {
            size_t& next = read < n ? read : first;
            if (&next == &first && first == kept - 1) {
                break;
            }
            if (!FoldInto(current, segments[next])) {
                break;
            }
            ++next;
        }
    }
    finish();
}
