/*
 * Checks the name chosen for a local socket on both sides of the size of sun_path: a path that
 * fits with its closing NUL is used unchanged, while a longer one becomes an abstract name that
 * fits, repeats for the same path and differs between paths.
 */
#include "platform/LocalSocketName.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/un.h>

namespace {

constexpr size_t kAddressBytes = sizeof(sockaddr_un{}.sun_path);

// A socket file whose whole path is that long.
std::string SocketFile(size_t nLength) {
    const std::string strEnd = "/VOLTARI.socket";
    // A length of 20 gives a slash, four fillers and the 15 characters of strEnd. Below 16 the
    // subtraction would wrap around.
    return "/" + std::string(nLength - 1 - strEnd.size(), 'r') + strEnd;
}

} // namespace

TEST(LocalSocketName, APathThatFitsTheAddressStaysTheSocketFile) {
    for (const size_t nLength : {size_t{20}, kAddressBytes - 1}) {
        const CLocalSocketName name = LocalSocketName(SocketFile(nLength));
        EXPECT_FALSE(name.m_bAbstract) << nLength;
        EXPECT_EQ(name.m_strName, SocketFile(nLength));
    }
}

TEST(LocalSocketName, ALongerPathGetsAnAbstractNameThatFitsAndTellsPathsApart) {
    // The first length is the smallest that no longer fits, as the NUL needs a byte too.
    for (const size_t nLength : {kAddressBytes, size_t{300}, size_t{5000}}) {
        const CLocalSocketName name = LocalSocketName(SocketFile(nLength));
        EXPECT_TRUE(name.m_bAbstract) << nLength;
        // With the NUL byte that leads it.
        EXPECT_LE(name.m_strName.size() + 1, kAddressBytes) << nLength;
        EXPECT_EQ(name.m_strName.rfind("VOLTARI.socket-", 0), 0u) << name.m_strName;
        EXPECT_EQ(LocalSocketName(SocketFile(nLength)).m_strName, name.m_strName)
            << "the same for every asker";
    }
    const std::string strFolder = "/" + std::string(150, 'r');
    const std::string strOne = LocalSocketName(strFolder + "/a/Vistrel.socket").m_strName;
    // The first comparison changes only the folder, the second only the file name.
    EXPECT_NE(strOne, LocalSocketName(strFolder + "/b/Vistrel.socket").m_strName);
    EXPECT_NE(strOne, LocalSocketName(strFolder + "/a/VOLTARI.socket").m_strName);
    const CLocalSocketName longName = LocalSocketName(strFolder + "/" + std::string(200, 'n'));
    EXPECT_LE(longName.m_strName.size() + 1, kAddressBytes) << "a long file name is cut";
}
