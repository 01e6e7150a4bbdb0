#pragma once
// The segments a weld starts from, in array order, where a line repeated right after itself is held once
// with the number of its copies: a polyline that stays at one point for thousands of points is one segment.

#include "welding/SegmentTests.h"
#include "welding/WeldSegment.h"

#include <cstdint>
#include <vector>

struct CopiedSegments {
    std::vector<WeldSegment> segments;
    // How many times each segment stands in a row, at least once.
    std::vector<uint64_t> copies;

    CopiedSegments() = default;
    explicit CopiedSegments(const std::vector<WeldSegment>& all);

    size_t size() const { return segments.size(); }
    // Further copies when the segment is the very same line as the last one, whatever its flag: the
    // pieces of a later copy repeat those of the first and are dropped, so only the first's flag counts.
    // Inline, as a polyline record appends every one of its pieces.
    void Append(const WeldSegment& s, uint64_t count = 1) {
        if (!segments.empty() && s.IsLine() && segments.back().IsLine() &&
            SameBits(segments.back().Start(), s.Start()) && SameBits(segments.back().End(), s.End())) {
            copies.back() += count;
            return;
        }
        segments.push_back(s);
        copies.push_back(count);
    }
};
