// The classification of a loop's points: straight runs, corners, axis extremes, short spans.

#include "tracer/Vector.h"

#include <cmath>

namespace {

// Limits on the cosine of the turn at a point, 1 being straight on: 0.996 is about 5 degrees and
// 0.7 about 45.6, so an exact 45-degree turn (0.707) is not sharp.
constexpr double kStrictlyStraight = 0.996;
constexpr double kSharp = 0.7;

int Sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// A zero-length vector gives -2, below any real cosine, so such a point counts as sharp and never
// as straight.
double Cosine(double ax, double ay, double bx, double by) {
    const double nLengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
    return nLengths == 0 ? -2.0 : (ax * bx + ay * by) / nLengths;
}

// Keeps one class byte and one turn cosine per point; the passes rewrite the bytes in place. An
// object serves for one Run, which moves the bytes out.
class CClassifier {
public:
    explicit CClassifier(std::span<const CContourPoint> loop)
        : m_pt(loop), m_n(static_cast<int32_t>(loop.size())), m_class(loop.size(), 0), m_cos(loop.size()) {}

    std::vector<uint8_t> Run() {
        // Looking four points back and ahead evens out the single pixel steps; both wrap, so the
        // loop's ends need no special case.
        for (int32_t k = 0; k < m_n; ++k) {
            const CContourPoint& a = m_pt[Wrap(k - 4)];
            const CContourPoint& b = m_pt[k];
            const CContourPoint& c = m_pt[Wrap(k + 4)];
            m_cos[k] = Cosine(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y);
        }
        // The order matters: corners and extremes are sought outside the runs, so runs come first,
        // and short spans can only be measured once all these breaks are set.
        m_class[0] = CVECTOR::kBreak;
        MarkStraightRuns();
        MarkCorners();
        MarkExtremes();
        MergeShortSpans();
        TidyRunStarts();
        return std::move(m_class);
    }

private:
    int32_t Wrap(int64_t i) const { return static_cast<int32_t>(((i % m_n) + m_n) % m_n); }
    bool Straight(int32_t k) const { return m_cos[k] > kStrictlyStraight; }
    bool Sharp(int32_t k) const { return m_cos[k] < kSharp; }
    uint8_t& C(int64_t i) { return m_class[Wrap(i)]; }

    // A run starts at the point before the first straight one and ends at the first that is not:
    // straight points 5 to 12 give a start at 4 and an end at 13. From the last point the scan
    // goes on at point 0 and then stops.
    void MarkStraightRuns() {
        int nRuns = 0;
        for (int32_t i = 0; i < m_n;) {
            const bool bLast = i == m_n - 1;
            const int32_t j0 = bLast ? 0 : i + 1;
            if (!Straight(j0)) {
                ++i;
                continue;
            }
            m_class[i] = CVECTOR::kRunStart;
            int32_t j = j0 + 1;
            while (j < m_n && Straight(j))
                ++j;
            m_class[j % m_n] = CVECTOR::kBreak;
            ++nRuns;
            if (bLast)
                break;
            i = j;
        }
        if (nRuns == 0)
            return;
        DropShortRuns(nRuns);
        if (nRuns > 0)
            SplitBendingRuns(nRuns);
        if (nRuns > 0)
            FillRuns();
        // Needed even when no run is left, because a dropped run leaves its end mark behind.
        RemoveStrayRunEnds();
        if (nRuns > 0)
            JoinShortGaps();
    }

    // Takes back a start whose next mark is fewer than 5 points on: start 4 with end 8 goes, with
    // end 9 it stays.
    void DropShortRuns(int& nRuns) {
        for (int64_t pos = 0; pos < m_n;) {
            if (m_class[pos] != CVECTOR::kRunStart) {
                ++pos;
                continue;
            }
            const bool bLast = pos == m_n - 1;
            if (C(pos + 1) != 0) {
                m_class[pos] = 0;
                if (bLast)
                    break;
                pos += 3;
                continue;
            }
            int64_t k = 2;
            while (k < m_n && C(pos + k) == 0)
                ++k;
            if (k < 5) {
                m_class[pos] = 0;
                --nRuns;
                pos += k + 2;
            } else {
                ++pos;
            }
            if (bLast)
                break;
        }
    }

    // Cuts a run at the first point more than one pixel off its chord, then tests the rest from
    // there. The front piece stays a run only if it is at least 5 steps long.
    void SplitBendingRuns(int& nRuns) {
        for (int32_t i = 0; i < m_n;) {
            if (m_class[i] != CVECTOR::kRunStart) {
                ++i;
                continue;
            }
            int32_t e = i + 1;
            while (e < m_n && m_class[e] == 0)
                ++e;
            if (e >= m_n)
                e = m_n - 1;
            const int64_t ex = m_pt[e].x - m_pt[i].x, ey = m_pt[e].y - m_pt[i].y;
            const int64_t nChord2 = ex * ex + ey * ey;
            int32_t f = -1;
            for (int32_t k = i + 1; k < e && nChord2 != 0; ++k) {
                // Cross product over chord length is the distance, so comparing squares needs no
                // root. On chord (20, 0) an offset of 1 gives 400 against 400 and stays; 2 gives
                // 1600 and splits.
                const int64_t cross = ex * (m_pt[k].y - m_pt[i].y) - ey * (m_pt[k].x - m_pt[i].x);
                if (cross * cross > nChord2) {
                    f = k;
                    break;
                }
            }
            if (f < 0) {
                ++i;
                continue;
            }
            if (f - i >= 5)
                ++nRuns;
            else
                m_class[i] = 0;
            m_class[f] = CVECTOR::kRunStart;
            i = f;
        }
    }

    // Marks the points from each start to the next mark, past the loop's end if need be. The start
    // itself is non-zero and so stops a run that goes all the way round.
    void FillRuns() {
        for (int32_t i = 0; i < m_n;) {
            if (m_class[i] != CVECTOR::kRunStart) {
                ++i;
                continue;
            }
            int64_t j = i + 1;
            while (C(j) == 0)
                C(j++) = CVECTOR::kInRun;
            if (i == m_n - 1 || j >= m_n)
                break;
            i = static_cast<int32_t>(j);
        }
    }

    // Keeps the first bare break and clears later ones until a run comes between: in 3 2 2 1 0 0 1
    // the last 1 becomes 0.
    void RemoveStrayRunEnds() {
        bool bFlag = false;
        for (uint8_t& c : m_class) {
            if (c & CVECTOR::kInRun)
                bFlag = false;
            else if (c == CVECTOR::kBreak) {
                if (!bFlag)
                    bFlag = true;
                else
                    c = 0;
            }
        }
    }

    // Where fewer than 8 points lie between a run's end and the next start, the two runs are
    // stretched to meet at one break. End 20 and start 26 have 5 between: the break moves to 23,
    // and 20 to 26 all carry the run bit.
    void JoinShortGaps() {
        for (int64_t s = 0; s < m_n;) {
            if (m_class[s] != CVECTOR::kBreak) {
                ++s;
                continue;
            }
            int64_t g = 0;
            while (g < m_n && (C(s + g + 1) & CVECTOR::kRunStart) != CVECTOR::kRunStart)
                ++g;
            if (g >= m_n) {
                ++s;
                continue;
            }
            if (g < 8) {
                const bool bWrapped = s + g + 1 >= m_n;
                m_class[s] = 0;
                if (!bWrapped)
                    m_class[s + g + 1] &= static_cast<uint8_t>(~CVECTOR::kBreak);
                // Point 0 keeps its break in place of the midpoint; a gap over the loop's end gets
                // no midpoint, as the next run's start stays a break.
                if (s == 0)
                    m_class[0] |= CVECTOR::kBreak;
                else if (!bWrapped)
                    m_class[s + (g + 1) / 2] |= CVECTOR::kBreak;
                if (bWrapped)
                    g = m_n - s - 1;
                for (int64_t k = s; k <= s + g; ++k)
                    m_class[k] |= CVECTOR::kInRun;
            }
            s += g + 1;
        }
    }

    // One bend can make several neighbours sharp, since the cosine spans four points each way;
    // only the first of them is marked.
    void MarkCorners() {
        bool bFlag = false;
        for (int32_t k = 0; k < m_n; ++k) {
            if (m_class[k] & CVECTOR::kInRun)
                continue;
            if (Sharp(k)) {
                if (!bFlag)
                    m_class[k] |= CVECTOR::kCorner;
                bFlag = true;
            } else {
                bFlag = false;
            }
        }
    }

    // A run's start closes a stretch without opening one, since straight points follow it; a run's
    // end or a corner does both.
    static bool OpensStretch(uint8_t c) { return c == CVECTOR::kBreak || (c & CVECTOR::kCorner); }
    static bool ClosesStretch(uint8_t c) { return (c & (CVECTOR::kBreak | CVECTOR::kCorner)) != 0; }

    void MarkExtremes() {
        int32_t nOpen = -1;
        for (int32_t k = 0; k < m_n; ++k) {
            const uint8_t c = m_class[k];
            if (nOpen >= 0 && ClosesStretch(c)) {
                MarkStretchExtremes(nOpen, k);
                nOpen = -1;
            }
            if (nOpen < 0 && OpensStretch(c))
                nOpen = k;
        }
        if (nOpen >= 0)
            MarkStretchExtremes(nOpen, m_n - 1);
    }

    // Works on the step signs of one axis. Opposite neighbours are a turn at once; at a flat part
    // the marks hold codes for a while, 5 or 3 for entering it from a plus or minus step, 4 or 2
    // for leaving it with one.
    int FindTurningPoints(int32_t a, const std::vector<int>& s, std::vector<uint8_t>& marks) {
        const auto m = static_cast<int32_t>(s.size());
        for (int32_t i = 1; i < m; ++i) {
            if (m_class[a + i - 1] != 0 || m_class[a + i] != 0)
                continue;
            const int p = s[i - 1], q = s[i];
            if (p * q < 0)
                marks[i - 1] = 1;
            else if ((p == 0) != (q == 0))
                marks[i - 1] = static_cast<uint8_t>(p != 0 ? p + 4 : q + 3);
        }
        int nRemembered = 0;
        int32_t nRememberedAt = 0;
        for (int32_t j = 0; j < m; ++j) {
            const uint8_t v = marks[j];
            if (v == 3 || v == 5) {
                nRemembered = v;
                nRememberedAt = j;
            } else if (v == 2 || v == 4) {
                // Only a flat part left in the opposite direction is an extreme, marked at its
                // middle: + + 0 0 0 0 - puts 5 at index 1 and 2 at index 5, so the mark goes to 3.
                if ((v == 2 && nRemembered == 5) || (v == 4 && nRemembered == 3))
                    marks[(nRememberedAt + j) / 2] = 1;
                nRemembered = 0;
            }
        }
        int nCount = 0;
        for (uint8_t& v : marks) {
            if (v != 1)
                v = 0;
            nCount += v;
        }
        return nCount;
    }

    void MarkStretchExtremes(int32_t a, int32_t b) {
        const int32_t m = b - a + 1;
        if (m < 10)
            return;
        std::vector<int> sx(m), sy(m);
        for (int32_t k = 0; k < m; ++k) {
            const CContourPoint& prev = m_pt[Wrap(a + k - 1)];
            sx[k] = Sign(m_pt[a + k].x - prev.x);
            sy[k] = Sign(m_pt[a + k].y - prev.y);
        }
        std::vector<uint8_t> marks(m, 0);
        FindTurningPoints(a, sx, marks);
        int nCount = FindTurningPoints(a, sy, marks);
        std::vector<int32_t> list;
        for (int32_t j = 0; j < m; ++j)
            if (marks[j])
                list.push_back(a + j);
        std::vector<bool> removed(list.size(), false);
        const int nListed = nCount;
        for (int i = 0; i < nListed; ++i) {
            const size_t nStart = i == 0 && !list.empty() && list[0] == a ? 1 : static_cast<size_t>(i);
            if (nStart + 3 > list.size())
                break;
            const CContourPoint& p0 = m_pt[list[nStart]];
            const CContourPoint& p1 = m_pt[list[nStart + 1]];
            const CContourPoint& p2 = m_pt[list[nStart + 2]];
            const double vx = p1.x - p0.x, vy = p1.y - p0.y;
            const double cs = Cosine(p2.x - p0.x, p2.y - p0.y, vx, vy);
            // The rounded squared distance of the middle extreme from the line through its
            // neighbours. On the line (0, 0) to (20, 0), (10, 1) gives 1 and is dropped, (10, 2)
            // gives 4 and stays. A dropped point still serves as a neighbour in later triples.
            const auto d = static_cast<int64_t>((1 - cs * cs) * (vx * vx + vy * vy) + 0.5);
            if (d <= 1 && !removed[nStart + 1]) {
                removed[nStart + 1] = true;
                --nCount;
            }
        }
        if (nCount <= 0)
            return;
        for (size_t i = 0; i < list.size(); ++i)
            if (!removed[i])
                m_class[list[i]] |= CVECTOR::kExtreme;
    }

    bool IsBreak(int64_t i) { return (C(i) & CVECTOR::kAnyBreak) != 0; }

    // Makes a span of up to 5 steps a straight run: with breaks at 10 and 14, point 10 becomes a
    // run start and 11 to 13 get the run bit. The start is still a break, so the path is cut there
    // as before.
    void CloseSpan(int64_t s, int64_t p) {
        const int64_t d = p - s;
        if (d > 5)
            return;
        C(s) = CVECTOR::kRunStart;
        for (int64_t k = 1; k < d; ++k)
            C(s + k) |= CVECTOR::kInRun;
    }

    void MergeShortSpans() {
        int32_t nFirst = 0;
        while (nFirst < m_n && !IsBreak(nFirst))
            ++nFirst;
        if (nFirst == m_n)
            return;
        int64_t s = -1;
        // Goes round once from the first break, so that the last span can close on that break over
        // the loop's end.
        for (int64_t k = nFirst; k < nFirst + m_n; ++k) {
            if (!IsBreak(k))
                continue;
            if (s >= 0) {
                CloseSpan(s, k);
                s = -1;
            }
            if (!(C(k) & CVECTOR::kInRun))
                s = k;
        }
        if (s >= 0)
            CloseSpan(s, nFirst + m_n);
    }

    // Of adjacent starts only the first keeps its break, or each would cut off a segment one step
    // long. The flag remembers the class from before the change, so 3 3 3 becomes 3 2 2.
    void TidyRunStarts() {
        bool bAfterStart = false;
        for (uint8_t& c : m_class) {
            const bool bStart = c == CVECTOR::kRunStart;
            if (bStart && bAfterStart)
                c = CVECTOR::kInRun;
            bAfterStart = bStart;
        }
        if (m_n > 1 && m_class[0] == CVECTOR::kRunStart && m_class[m_n - 1] == CVECTOR::kRunStart)
            m_class[m_n - 1] = 0;
    }

    std::span<const CContourPoint> m_pt;
    int32_t m_n;
    std::vector<uint8_t> m_class;
    std::vector<double> m_cos;
};

} // namespace

std::vector<uint8_t> CVECTOR::ClassifyLoop(std::span<const CContourPoint> loop) {
    // Run writes to point 0 and Wrap divides by the point count, so an empty loop must stop here.
    if (loop.empty())
        return {};
    return CClassifier(loop).Run();
}
