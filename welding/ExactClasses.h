#pragma once
// Numbering values by their exact bits, each class in the order its first value appears, so that the
// numbers do not depend on how the values hash.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int32_t kNoExactClass = -1;

// The bits of a value made of N doubles (N even).
template <size_t N> using ExactBits = std::array<uint64_t, N>;

// The words folded pairwise and mixed once, so that values on a regular grid, whose low bits are mostly
// zero, still spread over the slots.
template <size_t N> uint64_t HashOfBits(const ExactBits<N>& bits) {
    static_assert(N % 2 == 0);
    uint64_t h = bits[0] ^ std::rotl(bits[1], 32);
    for (size_t k = 2; k < N; k += 2) {
        h = h * 0x9E3779B97F4A7C15ULL ^ bits[k] ^ std::rotl(bits[k + 1], 32);
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
}

// Word by word, which the compiler keeps inline rather than calling a comparison of memory.
template <size_t N> bool SameExactBits(const ExactBits<N>& a, const ExactBits<N>& b) {
    uint64_t difference = 0;
    for (size_t k = 0; k < N; ++k) {
        difference |= a[k] ^ b[k];
    }
    return difference == 0;
}

// The class of each of count items, kNoExactClass for an item for which takesClass(k) is false; bitsOf(k)
// gives an item's bits, and firstItems receives each class's first item.
template <size_t N, class TakesClass, class BitsOf>
std::vector<int32_t> ExactClassesOf(size_t count, TakesClass takesClass, BitsOf bitsOf,
                                    std::vector<size_t>& firstItems) {
    std::vector<int32_t> classOf(count, kNoExactClass);
    // Open addressing, each slot a class: values mostly repeat, so there are far fewer classes than items,
    // and half as many slots again as items keeps the probes short while the table stays small enough for
    // the cache. The classes' bits stand together, where the probes read them.
    const size_t mask = std::bit_ceil(std::max<size_t>(count + count / 2, 16)) - 1;
    std::vector<int32_t> slots(mask + 1, kNoExactClass);
    std::vector<ExactBits<N>> classBits;
    // Room for a class an item, asked for but touched only as the classes come, so that nothing is copied
    // as they grow.
    classBits.reserve(count);
    firstItems.reserve(firstItems.size() + count);
    // The slots are read far apart, so each is asked of the memory some items before it is needed.
    constexpr size_t kLookAhead = 16;
    for (size_t k = 0; k < count; ++k) {
        if (k + kLookAhead < count) {
            __builtin_prefetch(&slots[HashOfBits<N>(bitsOf(k + kLookAhead)) & mask]);
        }
        if (!takesClass(k)) {
            continue;
        }
        const ExactBits<N> bits = bitsOf(k);
        size_t slot = HashOfBits<N>(bits) & mask;
        while (slots[slot] != kNoExactClass &&
               !SameExactBits(classBits[static_cast<size_t>(slots[slot])], bits)) {
            slot = (slot + 1) & mask;
        }
        if (slots[slot] == kNoExactClass) {
            slots[slot] = static_cast<int32_t>(classBits.size());
            classBits.push_back(bits);
            firstItems.push_back(k);
        }
        classOf[k] = slots[slot];
    }
    return classOf;
}

// The items of every class, ascending: class c's are members[ends[c], ends[c + 1]).
struct ClassMembers {
    std::vector<int32_t> members;
    std::vector<int32_t> ends;
};
ClassMembers MembersOfClasses(const std::vector<int32_t>& classOf, size_t classCount);
