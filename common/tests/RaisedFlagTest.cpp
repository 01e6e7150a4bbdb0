/*
 * Checks a guard that sets a bool to true for its own lifetime and then puts back the value it
 * found, after a normal exit, an exception or a nested guard.
 */
#include "common/RaisedFlag.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(RaisedFlag, StandsForTheScopeAndFallsAlsoWhenTheScopeThrows) {
    bool bFlag = false;
    {
        const CRaisedFlag raised(bFlag);
        EXPECT_TRUE(bFlag);
    }
    EXPECT_FALSE(bFlag);

    EXPECT_THROW(
        {
            const CRaisedFlag raised(bFlag);
            throw std::runtime_error("page failed");
        },
        std::runtime_error);
    EXPECT_FALSE(bFlag);
}

TEST(RaisedFlag, AnInnerScopeLeavesTheOuterOnesFlagRaised) {
    bool bFlag = false;
    {
        const CRaisedFlag outer(bFlag);
        { const CRaisedFlag inner(bFlag); }
        EXPECT_TRUE(bFlag);
    }
    EXPECT_FALSE(bFlag);
}
