/*
 * Groups item indices by class with a counting sort, passing over items without a class.
 */
#include "welding/ExactClasses.h"

ClassMembers MembersOfClasses(const std::vector<int32_t>& classOf, size_t classCount) {
    // A counting sort of the items by class, which leaves each class's items ascending.
    ClassMembers result;
    result.ends.assign(classCount + 1, 0);
    for (const int32_t nClass : classOf) {
        if (nClass != kNoExactClass) {
            // Counted one place up, so that the running sum turns counts into starts: items of
            // classes 0, 1, 0 give 0, 2, 1 and then 0, 2, 3, with members 0, 2, 1.
            ++result.ends[static_cast<size_t>(nClass) + 1];
        }
    }
    for (size_t c = 1; c <= classCount; ++c) {
        result.ends[c] += result.ends[c - 1];
    }
    result.members.resize(static_cast<size_t>(result.ends[classCount]));
    std::vector<int32_t> next(result.ends.begin(), result.ends.end() - 1);
    for (size_t k = 0; k < classOf.size(); ++k) {
        if (classOf[k] != kNoExactClass) {
            result.members[static_cast<size_t>(next[static_cast<size_t>(classOf[k])]++)] =
                static_cast<int32_t>(k);
        }
    }
    return result;
}
