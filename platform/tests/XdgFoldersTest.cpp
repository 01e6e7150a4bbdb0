/*
 * Runs XdgCacheHome over four values of XDG_CACHE_HOME and checks that an absolute path is
 * returned as it stands, while a relative, empty or unset one gives .cache under HOME.
 */
#include "platform/XdgFolders.h"

#include "platform/tests/ScopedVariable.h"

#include <gtest/gtest.h>

TEST(XdgFolders, TheCacheFolderIsTheVariableOnlyWhenItIsAnAbsolutePath) {
    const CScopedVariable home("HOME", "/home/tester");
    const struct {
        const char* pszValue;
        const char* pszFolder;
    } cases[] = {
        {"/var/cache/tester", "/var/cache/tester"},
        {"relative/cache", "/home/tester/.cache"},
        {"", "/home/tester/.cache"},
        {nullptr, "/home/tester/.cache"},
    };
    for (const auto& c : cases) {
        const CScopedVariable cache("XDG_CACHE_HOME", c.pszValue);
        EXPECT_EQ(XdgCacheHome(), std::filesystem::path(c.pszFolder))
            << (c.pszValue ? c.pszValue : "(unset)");
    }
}
