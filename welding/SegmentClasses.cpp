/*
 * Groups line segments whose first four geometry values match bit for bit. The constructor does
 * all the work: ExactClassesOf numbers the classes, MembersOfClasses lists the entries of each,
 * and a last pass adds up the copies.
 */
#include "welding/SegmentClasses.h"

#include "welding/ExactClasses.h"

#include <array>
#include <bit>
#include <new>

CSegmentClasses::CSegmentClasses(const CopiedSegments& input) {
    // Entries and classes are numbered in 32 bits; more than they can number fails as if out of memory.
    if (input.size() > INT32_MAX) {
        throw std::bad_alloc();
    }
    const std::vector<WeldSegment>& segments = input.segments;
    std::vector<size_t> firstEntries;
    m_classOf = ExactClassesOf<4>(
        segments.size(), [&](size_t k) { return segments[k].IsLine(); },
        [&](size_t k) {
            const std::array<double, 7>& g = segments[k].geometry;
            return ExactBits<4>{std::bit_cast<uint64_t>(g[0]), std::bit_cast<uint64_t>(g[1]),
                                std::bit_cast<uint64_t>(g[2]), std::bit_cast<uint64_t>(g[3])};
        },
        firstEntries);
    ClassMembers members = MembersOfClasses(m_classOf, firstEntries.size());
    m_members = std::move(members.members);
    m_memberEnds = std::move(members.ends);
    m_copyCounts.assign(firstEntries.size(), 0);
    for (size_t k = 0; k < segments.size(); ++k) {
        if (m_classOf[k] != kNoClass) {
            // One entry can stand for several copies, so the counts are summed rather than the
            // entries: two entries of one value with 3 and 2 copies give 5.
            m_copyCounts[static_cast<size_t>(m_classOf[k])] += input.copies[k];
        }
    }
}
