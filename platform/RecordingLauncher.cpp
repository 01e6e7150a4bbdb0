/*
 * Each run is logged before the queue is consulted, so a run that throws still shows up in Runs().
 */
#include "platform/RecordingLauncher.h"

CProcessExit CRecordingLauncher::Run(const std::filesystem::path& program,
                                     const std::vector<std::string>& args) {
    m_runs.push_back({program, args});
    if (m_answers.empty())
        throw CUnexpectedRunError("run of " + program.string() + " without a queued answer");
    const CProcessExit exit = m_answers.front();
    m_answers.pop_front();
    return exit;
}
