#pragma once
// The ends of a set of pieces grouped by their exact value. Pieces meet at cut points, and a cut point
// comes out bit for bit the same from both segments of a crossing, so the ends a piece end touches are
// mostly the other members of its own class: the searches for touching and repeated pieces read those
// instead of every end nearby. Classes whose values lie within the tolerance of each other (0 and -0,
// or nearly equal cut points) name each other as near. The ends of anything but lines, and ends that
// are not finite, belong to no class, as they touch nothing.

#include "welding/WeldSegment.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CPieceEndClasses {
public:
    static constexpr int32_t kNoClass = -1;

    // Piece k runs from points[pieceStarts[k]] to the point after it: entry 2k is its start, entry 2k + 1
    // its end. The cell size is a hint for the search of near classes.
    CPieceEndClasses(std::span<const WeldPoint> points, std::span<const size_t> pieceStarts,
                     double dCellSize);

    size_t PieceCount() const { return m_classOf.size() / 2; }
    size_t ClassCount() const { return m_memberEnds.size() - 1; }
    int32_t ClassOf(size_t entry) const { return m_classOf[entry]; }
    // The entries of a class, ascending.
    std::span<const int32_t> Members(int32_t nClass) const { return Span(m_members, m_memberEnds, nClass); }
    // The other classes whose value is the same point as this one's, within the tolerance.
    std::span<const int32_t> Near(int32_t nClass) const { return Span(m_near, m_nearEnds, nClass); }

    // Drops the entries of the pieces not kept and numbers the rest as the kept pieces are numbered
    // once moved together; the classes and their nearness stay.
    void KeepPieces(const std::vector<uint8_t>& kept);

private:
    static std::span<const int32_t> Span(const std::vector<int32_t>& items, const std::vector<int32_t>& ends,
                                         int32_t nClass) {
        const auto c = static_cast<size_t>(nClass);
        return {items.data() + ends[c], items.data() + ends[c + 1]};
    }
    // The class of every point, kNoClass for one not finite; values gets each class's point.
    static std::vector<int32_t> ClassesOfPoints(std::span<const WeldPoint> points,
                                                std::vector<WeldPoint>& values);
    void GatherMembers(size_t classCount);
    void FindNearClasses(const std::vector<WeldPoint>& values, double dCellSize);

    std::vector<int32_t> m_classOf;
    // Class c's members are m_members[m_memberEnds[c], m_memberEnds[c + 1]), and likewise its near ones.
    std::vector<int32_t> m_members;
    std::vector<int32_t> m_memberEnds;
    std::vector<int32_t> m_near;
    std::vector<int32_t> m_nearEnds;
};

// The classes of the ends of pieces held whole (of lines only: other kinds take none).
CPieceEndClasses ClassesOfPieceEnds(const std::vector<WeldSegment>& pieces);
