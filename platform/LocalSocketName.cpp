#include "platform/LocalSocketName.h"

#include <cstdint>
#include <cstdio>
#include <sys/un.h>

namespace {

// A path needs its terminating NUL in the address; an abstract name needs its leading one.
constexpr size_t kLongestAddress = sizeof(sockaddr_un{}.sun_path) - 1;
// Room for the hash and its separator in an abstract name.
constexpr size_t kLongestFileName = 64;

// FNV-1a: fixed by its definition, so that programs of other builds compute the same name.
uint64_t PathHash(const std::string& strPath) {
    uint64_t nHash = 0xcbf29ce484222325u;
    for (const char c : strPath) {
        nHash ^= static_cast<unsigned char>(c);
        nHash *= 0x100000001b3u;
    }
    return nHash;
}

} // namespace

CLocalSocketName LocalSocketName(const std::filesystem::path& socketFile) {
    const std::string strPath = socketFile.string();
    if (strPath.size() <= kLongestAddress)
        return {strPath, false};
    char szHash[17];
    std::snprintf(szHash, sizeof szHash, "%016llx", static_cast<unsigned long long>(PathHash(strPath)));
    return {socketFile.filename().string().substr(0, kLongestFileName) + '-' + szHash, true};
}
