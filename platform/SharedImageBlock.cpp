/*
 * Hands bytes from one process to another through a named POSIX shared memory object. Create makes
 * the object under a fresh name and writes a length followed by the data; the block it returns
 * owns the mapping and the name and gives up both when destroyed. ReadSharedImageBlock checks the
 * form of a name, maps the object read-only and returns a copy, so it has to open the object while
 * the owner still lives.
 */
#include "platform/SharedImageBlock.h"

#include "platform/TracingLink.h"
#include "platform/UniqueFd.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appended, not concatenated: g++ 12 at -O3 sees a false overlap in "/" + text.
const std::string kNameStem = std::string("/").append(kTracingName).append("-");
constexpr size_t kCountBytes = 4;
// Names left by a program of the same process id that ended without removing them are passed.
constexpr int kNameTries = 64;

// Atomic, so that threads creating blocks at once draw different numbers; each retry draws a new
// one too.
std::atomic<uint32_t> g_nNextNumber{1};

// Ten digits are enough for the largest uint32_t, 4294967295.
bool IsDecimal(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::unique_ptr<CSharedImageBlock> CSharedImageBlock::Create(std::span<const uint8_t> bytes) {
    // The length has to fit the 32-bit count in front of the data.
    if (bytes.size() > UINT32_MAX)
        return nullptr;
    const size_t nSize = kCountBytes + bytes.size();
    for (int nTry = 0; nTry < kNameTries; ++nTry) {
        const std::string strName = std::string(kNameStem)
                                        .append(std::to_string(::getpid()))
                                        .append("-")
                                        .append(std::to_string(g_nNextNumber.fetch_add(1)));
        // O_EXCL makes a name already in use fail with EEXIST instead of opening the existing
        // object.
        const CUniqueFd fd(::shm_open(strName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.Get() < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        void* pView = MAP_FAILED;
        // A new object has size zero, so it must be given its size before it is mapped.
        if (::ftruncate(fd.Get(), static_cast<off_t>(nSize)) == 0)
            pView = ::mmap(nullptr, nSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
        // Reached when either the sizing or the mapping failed; no block owns the name yet, so it
        // is removed here.
        if (pView == MAP_FAILED) {
            ::shm_unlink(strName.c_str());
            return nullptr;
        }
        auto* pBytes = static_cast<uint8_t*>(pView);
        const auto n = static_cast<uint32_t>(bytes.size());
        // Low byte first: 258 bytes of data give the count 2, 1, 0, 0.
        for (size_t i = 0; i < kCountBytes; ++i)
            pBytes[i] = static_cast<uint8_t>(n >> (8 * i));
        if (!bytes.empty())
            std::memcpy(pBytes + kCountBytes, bytes.data(), bytes.size());
        return std::unique_ptr<CSharedImageBlock>(new CSharedImageBlock(strName, pView, nSize));
    }
    return nullptr;
}

CSharedImageBlock::CSharedImageBlock(std::string strName, void* pView, size_t nSize)
    : m_strName(std::move(strName)), m_pView(pView), m_nSize(nSize) {}

CSharedImageBlock::~CSharedImageBlock() {
    ::munmap(m_pView, m_nSize);
    ::shm_unlink(m_strName.c_str());
}

bool IsSharedImageBlockName(std::string_view name) {
    if (!name.starts_with(kNameStem))
        return false;
    name.remove_prefix(kNameStem.size());
    // Splits at the first dash; a further one, as in 12-3-4, ends up in the second part and fails
    // the digit test.
    const size_t nDash = name.find('-');
    return nDash != std::string_view::npos && IsDecimal(name.substr(0, nDash)) &&
           IsDecimal(name.substr(nDash + 1));
}

std::optional<std::vector<uint8_t>> SharedImageBytes(std::span<const uint8_t> block) {
    if (block.size() < kCountBytes)
        return std::nullopt;
    const size_t n = block[0] | (block[1] << 8) | (block[2] << 16) | (static_cast<uint32_t>(block[3]) << 24);
    // Bytes beyond the count are allowed and dropped: a 10-byte block with count 4 yields bytes 4
    // to 7.
    if (n > block.size() - kCountBytes)
        return std::nullopt;
    return std::vector<uint8_t>(block.begin() + kCountBytes,
                                block.begin() + static_cast<std::ptrdiff_t>(kCountBytes + n));
}

std::optional<std::vector<uint8_t>> ReadSharedImageBlock(std::string_view name) {
    if (!IsSharedImageBlockName(name))
        return std::nullopt;
    const CUniqueFd fd(::shm_open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC, 0));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || info.st_size < static_cast<off_t>(kCountBytes))
        return std::nullopt;
    const auto nSize = static_cast<size_t>(info.st_size);
    void* pView = ::mmap(nullptr, nSize, PROT_READ, MAP_SHARED, fd.Get(), 0);
    if (pView == MAP_FAILED)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes =
        SharedImageBytes(std::span(static_cast<const uint8_t*>(pView), nSize));
    ::munmap(pView, nSize);
    return bytes;
}
