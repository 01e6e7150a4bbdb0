#include "welding/OutlineShape.h"

#include "welding/SegmentTests.h"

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
    for (size_t pos = 0; pos < loop.Count(); ++pos) {
        size_t runLength = 0;
        size_t ahead = loop.Next(pos);
        while (ahead != pos && loop[pos].IsLine() && loop[ahead].IsLine() &&
               DirectionsParallel(loop[pos], loop[ahead])) {
            ++runLength;
            ahead = loop.Next(ahead);
        }
        if (ahead == pos) {
            return;
        }
        for (size_t k = 0; k < runLength; ++k) {
            const size_t next = loop.Next(pos);
            if (next == pos || !FoldInto(loop[pos], loop[next])) {
                break;
            }
            loop.Erase(next);
            if (next < pos) {
                --pos;
            }
        }
    }
}
