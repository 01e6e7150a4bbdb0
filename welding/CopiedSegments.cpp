/*
 * Feeds the segments through Append in order, so adjacent repeats collapse.
 */
#include "welding/CopiedSegments.h"

CopiedSegments::CopiedSegments(const std::vector<WeldSegment>& all) {
    for (const WeldSegment& s : all) {
        Append(s);
    }
}
