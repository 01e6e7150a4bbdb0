/*
 * Numbers the distinct end points of pieces as classes and lists, for each class, its member
 * entries and the classes lying near it. The constructor first classes the points, then derives
 * the members from the entries and the near lists from one point per class. ClassesOfPieceEnds
 * feeds it from whole pieces. KeepPieces later shrinks the entries in place, while the class
 * numbers, and so the near lists, stay as built.
 */
#include "welding/PieceEndClasses.h"

#include "welding/CellIndex.h"
#include "welding/ExactClasses.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentTests.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>

CPieceEndClasses::CPieceEndClasses(std::span<const WeldPoint> points, std::span<const size_t> pieceStarts,
                                   double dCellSize) {
    // Entries and classes are numbered in 32 bits; more than they can number fails as if out of memory.
    if (pieceStarts.size() > INT32_MAX / 2 || points.size() > INT32_MAX) {
        throw std::bad_alloc();
    }
    std::vector<WeldPoint> values;
    const std::vector<int32_t> classOfPoint = ClassesOfPoints(points, values);
    // GatherMembers reads this table, so it must be filled first; entry / 2 gives the piece back
    // and entry % 2 tells its end from its start.
    m_classOf.resize(2 * pieceStarts.size());
    for (size_t k = 0; k < pieceStarts.size(); ++k) {
        m_classOf[2 * k] = classOfPoint[pieceStarts[k]];
        m_classOf[2 * k + 1] = classOfPoint[pieceStarts[k] + 1];
    }
    GatherMembers(values.size());
    FindNearClasses(values, dCellSize);
}

std::vector<int32_t> CPieceEndClasses::ClassesOfPoints(std::span<const WeldPoint> points,
                                                       std::vector<WeldPoint>& values) {
    // A cut point mostly comes from both segments through it, so there are far fewer classes than points.
    std::vector<size_t> firstPoints;
    std::vector<int32_t> classOf = ExactClassesOf<2>(
        points.size(), [&](size_t k) { return std::isfinite(points[k].x) && std::isfinite(points[k].y); },
        [&](size_t k) {
            // Comparing bits keeps 0 and -0 in separate classes; FindNearClasses is what links
            // them again.
            return ExactBits<2>{std::bit_cast<uint64_t>(points[k].x), std::bit_cast<uint64_t>(points[k].y)};
        },
        firstPoints);
    values.reserve(firstPoints.size());
    for (const size_t k : firstPoints) {
        // All points of a class have the same bits, so its first one stands for the class, and
        // values[c] is the point of class c.
        values.push_back(points[k]);
    }
    return classOf;
}

CPieceEndClasses ClassesOfPieceEnds(const std::vector<WeldSegment>& pieces) {
    // Both ends of every piece in a row; the ends of other kinds than lines are given as not a number,
    // which takes no class.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<WeldPoint> points;
    std::vector<size_t> starts;
    points.reserve(2 * pieces.size());
    starts.reserve(pieces.size());
    for (const WeldSegment& piece : pieces) {
        starts.push_back(points.size());
        points.push_back(piece.IsLine() ? piece.Start() : WeldPoint{kNaN, kNaN});
        // Both points are pushed for every kind, so piece k always starts at point 2k and the
        // numbering of pieces is kept.
        points.push_back(piece.IsLine() ? piece.End() : WeldPoint{kNaN, kNaN});
    }
    return CPieceEndClasses(points, starts, EndPointCellSize(pieces));
}

void CPieceEndClasses::GatherMembers(size_t classCount) {
    ClassMembers members = MembersOfClasses(m_classOf, classCount);
    m_members = std::move(members.members);
    m_memberEnds = std::move(members.ends);
}

void CPieceEndClasses::FindNearClasses(const std::vector<WeldPoint>& values, double dCellSize) {
    CCellIndex grid(
        values.size(), 1, static_cast<int32_t>(values.size()), [&](size_t c) { return values[c]; },
        dCellSize);
    // The leading 0 lets class c read its range from offsets c and c + 1; a class with nothing
    // near repeats the last offset and gets an empty span.
    m_nearEnds.assign(1, 0);
    m_nearEnds.reserve(values.size() + 1);
    for (size_t c = 0; c < values.size(); ++c) {
        const size_t first = m_near.size();
        grid.AnyOf(BoxAroundPoint(values[c], kWeldTolerance), [&](int32_t q) {
            // Skips the class itself and a class reported twice in a row; the test against first
            // keeps the last item of the previous class's list from being taken for such a repeat.
            if (static_cast<size_t>(q) != c && SamePoint(values[c], values[static_cast<size_t>(q)]) &&
                (m_near.size() == first || m_near.back() != q)) {
                m_near.push_back(q);
            }
            return false;
        });
        m_nearEnds.push_back(static_cast<int32_t>(m_near.size()));
    }
}

void CPieceEndClasses::KeepPieces(const std::vector<uint8_t>& kept) {
    // The number each kept piece takes; -1 for one dropped.
    std::vector<int32_t> keptNumbers(kept.size(), -1);
    int32_t nKept = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        if (kept[k] != 0) {
            keptNumbers[k] = nKept;
            // Moving in place is sound because nKept never exceeds k, so no entry is overwritten
            // before it is read. With kept {1, 0, 1}, piece 2 becomes piece 1 and its entries 4
            // and 5 move to 2 and 3.
            m_classOf[2 * static_cast<size_t>(nKept)] = m_classOf[2 * k];
            m_classOf[2 * static_cast<size_t>(nKept) + 1] = m_classOf[2 * k + 1];
            ++nKept;
        }
    }
    m_classOf.resize(2 * static_cast<size_t>(nKept));
    // Renumbering keeps the order, so each class's entries stay ascending.
    size_t written = 0;
    size_t first = 0;
    for (size_t c = 0; c + 1 < m_memberEnds.size(); ++c) {
        // The old end is read before the new one replaces it below, and is carried on in first as
        // the next class's old start.
        const auto last = static_cast<size_t>(m_memberEnds[c + 1]);
        for (size_t m = first; m < last; ++m) {
            const int32_t nNumber = keptNumbers[static_cast<size_t>(m_members[m] / 2)];
            if (nNumber >= 0) {
                // With kept {1, 0, 1}, a class with members {0, 3, 5} becomes {0, 3}: entry 3
                // belonged to the dropped piece 1, and entry 5 turns into 2 * 1 + 1.
                m_members[written++] = 2 * nNumber + m_members[m] % 2;
            }
        }
        first = last;
        // A class that loses all its members keeps its number with an empty range.
        m_memberEnds[c + 1] = static_cast<int32_t>(written);
    }
    m_members.resize(written);
}
