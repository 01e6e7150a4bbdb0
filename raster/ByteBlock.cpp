/*
 * Recycles large memory blocks within a thread: a block given back is parked in a list and handed
 * to a later request of exactly the same size. Requests under 64 KiB, and blocks the list has no
 * room for, use plain operator new and delete. Blocks still parked are freed when the thread ends.
 */
#include "raster/ByteBlock.h"

#include <array>
#include <sanitizer/asan_interface.h> // its poisoning does nothing in a build without the sanitizer
#include <utility>

namespace {

constexpr size_t kSmallestKept = size_t(64) << 10;
constexpr size_t kKeptBudget = size_t(32) << 20;

class CKeptBlocks {
public:
    CKeptBlocks() = default;
    CKeptBlocks(const CKeptBlocks&) = delete;
    CKeptBlocks& operator=(const CKeptBlocks&) = delete;
    ~CKeptBlocks() {
        for (size_t i = 0; i < m_nCount; ++i) {
            ASAN_UNPOISON_MEMORY_REGION(m_blocks[i].second, m_blocks[i].first);
            ::operator delete(m_blocks[i].second);
        }
    }

    void* Take(size_t nBytes) {
        for (size_t i = m_nCount; i-- > 0;)
            if (m_blocks[i].first == nBytes) {
                void* p = m_blocks[i].second;
                ASAN_UNPOISON_MEMORY_REGION(p, nBytes);
                // The last entry fills the gap, so the list stays dense but not in order of
                // arrival.
                m_blocks[i] = m_blocks[--m_nCount];
                m_nBytes -= nBytes;
                return p;
            }
        return nullptr;
    }

    // On false the caller still owns p and must free it. With 20 MiB parked, another 20 MiB block
    // is refused, as 40 exceeds the 32 MiB budget.
    bool Keep(void* p, size_t nBytes) {
        if (m_nCount == m_blocks.size() || m_nBytes + nBytes > kKeptBudget)
            return false;
        // A kept block is nobody's: touching it is still a use after free.
        ASAN_POISON_MEMORY_REGION(p, nBytes);
        m_blocks[m_nCount++] = {nBytes, p};
        m_nBytes += nBytes;
        return true;
    }

private:
    std::array<std::pair<size_t, void*>, 64> m_blocks{};
    size_t m_nCount = 0;
    size_t m_nBytes = 0;
};

// One list per thread needs no lock; a block joins the list of the thread that gives it back.
thread_local CKeptBlocks t_kept;

} // namespace

void* TakeBlockMemory(size_t nBytes) {
    if (nBytes >= kSmallestKept)
        if (void* p = t_kept.Take(nBytes))
            return p;
    return ::operator new(nBytes);
}

void GiveBackBlockMemory(void* p, size_t nBytes) noexcept {
    if (nBytes >= kSmallestKept && t_kept.Keep(p, nBytes))
        return;
    ::operator delete(p);
}
