#include "platform/HeadlessProgressSink.h"

#include <gtest/gtest.h>

TEST(ProgressSink, InstalledSinkServesUntilTheOneBeforeIsPutBack) {
    CProgressSink& headless = CurrentProgressSink();
    CHeadlessProgressSink mine;

    CProgressSink* pPrevious = InstallProgressSink(&mine);
    EXPECT_EQ(&CurrentProgressSink(), &mine);
    EXPECT_EQ(InstallProgressSink(pPrevious), &mine);
    EXPECT_EQ(&CurrentProgressSink(), &headless);
}

TEST(ProgressSink, CancelFollowsTheUserAbortFlag) {
    const CProgressSink& sink = CurrentProgressSink();
    g_bUserAbort = 1;
    EXPECT_TRUE(sink.IsCancelled());
    g_bUserAbort = 0;
    EXPECT_FALSE(sink.IsCancelled());
}
