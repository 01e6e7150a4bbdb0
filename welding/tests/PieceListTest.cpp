// The list of touching pieces against a plain vector under the same pushes and erasures, across the
// move from its own place to the heap, and through copies.

#include "welding/PieceList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<int32_t> Contents(const CPieceList& list) {
    return {list.begin(), list.end()};
}

TEST(PieceList, KeepsTheOrderOfAPlainVectorThroughPushesErasuresAndCopies) {
    std::mt19937 random(35);
    for (int round = 0; round < 300; ++round) {
        CPieceList list;
        std::vector<int32_t> plain;
        const int steps = 1 + static_cast<int>(random() % 12);
        for (int step = 0; step < steps; ++step) {
            if (!plain.empty() && random() % 3 == 0) {
                const size_t at = random() % plain.size();
                list.erase(list.begin() + at);
                plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                const auto nId = static_cast<int32_t>(random() % 1000);
                list.push_back(nId);
                plain.push_back(nId);
            }
            ASSERT_EQ(list.size(), plain.size()) << "round " << round << " step " << step;
            ASSERT_EQ(list.empty(), plain.empty());
            ASSERT_EQ(Contents(list), plain) << "round " << round << " step " << step;
        }
        CPieceList copy(list);
        CPieceList assigned;
        assigned.push_back(-1);
        assigned = copy;
        if (!plain.empty()) {
            // A copy owns its elements: changing the original leaves it as it was.
            list.erase(list.begin());
        }
        EXPECT_EQ(Contents(copy), plain) << "round " << round;
        EXPECT_EQ(Contents(assigned), plain) << "round " << round;
    }
}

} // namespace
