/*
 * Checks that InstallProgressSink swaps the sink CurrentProgressSink gives, returns the one it
 * replaced so that it can be put back, and does so for the calling thread alone. The default sink
 * reads its cancel state from the global g_bUserAbort.
 */
#include "platform/HeadlessProgressSink.h"

#include <gtest/gtest.h>
#include <thread>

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

TEST(ProgressSink, EachThreadHasItsOwnSink) {
    // A worker's sink that stops its work while the user's flag is clear.
    class CStoppedSink : public CHeadlessProgressSink {
    public:
        bool IsCancelled() const override { return true; }
    };
    CHeadlessProgressSink mine;
    CProgressSink* pPrevious = InstallProgressSink(&mine);
    bool bWorkerSawMine = true;
    bool bWorkerCancelled = false;
    std::thread worker([&] {
        bWorkerSawMine = &CurrentProgressSink() == &mine;
        CStoppedSink stopped;
        InstallProgressSink(&stopped);
        bWorkerCancelled = CurrentProgressSink().IsCancelled();
        // Taken out before stopped is destroyed, or the thread's sink pointer would dangle.
        InstallProgressSink(nullptr);
    });
    // The join also makes the worker's writes to the two flags visible to the checks below.
    worker.join();
    EXPECT_FALSE(bWorkerSawMine);
    EXPECT_TRUE(bWorkerCancelled);
    EXPECT_EQ(&CurrentProgressSink(), &mine);
    EXPECT_FALSE(CurrentProgressSink().IsCancelled());
    InstallProgressSink(pPrevious);
}
