// Guards the test set-up itself: a test that wrote to the real home folder would damage the
// developer's own settings.

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TestScratchEnvironment, EveryPerUserFolderLiesInTheScratchFolder) {
    const std::string scratch = VOLTARI_TEST_SCRATCH;
    for (const char* pszName :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* pszValue = std::getenv(pszName);
        ASSERT_NE(pszValue, nullptr) << pszName;
        EXPECT_EQ(std::string(pszValue).rfind(scratch, 0), 0u) << pszName << "=" << pszValue;
    }
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
}

} // namespace
