#pragma once

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

// Runs `attempt` in a child process whose file-size limit is nBytes, so that a write fails halfway as
// on a full disk, also for a privileged user; the limit stays with the child. Expects the attempt to
// return true there.
inline void ExpectTrueUnderFileSizeLimit(rlim_t nBytes, const std::function<bool()>& attempt) {
    const auto runLimited = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{nBytes, nBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(attempt() ? 0 : 1);
    };
    EXPECT_EXIT(runLimited(), ::testing::ExitedWithCode(0), "");
}
