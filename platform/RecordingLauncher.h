#pragma once
// A launcher for tests: starts nothing, keeps every program and argument vector it was given and
// answers each run from a queue. A run with no answer queued raises CUnexpectedRunError, so that an
// unexpected start fails the test instead of passing unseen.

#include "platform/ProgramLauncher.h"

#include <deque>
#include <stdexcept>

class CUnexpectedRunError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct CRecordedRun {
    std::filesystem::path m_program;
    std::vector<std::string> m_args;
};

class CRecordingLauncher : public CProgramLauncher {
public:
    // The program exits with that code.
    void QueueExitCode(int nCode) { m_answers.push_back({ProcessEnd::exited, nCode}); }
    // The program crashes, is killed, or does not start.
    void QueueEnd(ProcessEnd end) { m_answers.push_back({end, -1}); }

    const std::vector<CRecordedRun>& Runs() const { return m_runs; }
    size_t PendingAnswers() const { return m_answers.size(); }

    CProcessExit Run(const std::filesystem::path& program, const std::vector<std::string>& args) override;

private:
    std::deque<CProcessExit> m_answers;
    std::vector<CRecordedRun> m_runs;
};
