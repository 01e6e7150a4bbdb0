/*
 * Checks that a lock file has one holder at a time, even within one process, that destroying the
 * holder frees it, and that a child process started meanwhile does not keep it taken.
 */
#include "platform/InstanceLock.h"

#include "platform/ChildProcess.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

TEST(InstanceLock, OneHolderAtATime) {
    CTempDir dir;
    const std::filesystem::path file = dir.Path() / "VOLTARI.lock";
    auto pFirst = std::make_unique<CInstanceLock>(file);
    EXPECT_EQ(pFirst->GetState(), CInstanceLock::State::held);
    EXPECT_EQ(CInstanceLock(file).GetState(), CInstanceLock::State::heldByOther);
    pFirst.reset();
    EXPECT_EQ(CInstanceLock(file).GetState(), CInstanceLock::State::held);
    EXPECT_EQ(CInstanceLock(dir.Path() / "missing" / "VOLTARI.lock").GetState(),
              CInstanceLock::State::unavailable);
}

TEST(InstanceLock, ProgramsStartedMeanwhileDoNotKeepIt) {
    CTempDir dir;
    const std::filesystem::path file = dir.Path() / "VOLTARI.lock";
    auto pLock = std::make_unique<CInstanceLock>(file);
    ASSERT_EQ(pLock->GetState(), CInstanceLock::State::held);
    CChildProcess controller;
    ASSERT_TRUE(controller.Start("/bin/sleep", {"1000"}));
    // The child is still asleep here, so anything of the lock it had inherited would outlive this
    // reset.
    pLock.reset();
    EXPECT_EQ(CInstanceLock(file).GetState(), CInstanceLock::State::held);
}
