/*
 * Runs the controller program and records how it ended. Both launch methods build their arguments
 * and pass them to Launch, which refuses a start while m_bRunning is set, looks up the program's
 * path and returns once the run is over.
 */
#include "document/ControllerStart.h"

#include "common/UserAbort.h"
#include "platform/ProfileStore.h"
#include "platform/ProgramLauncher.h"
#include "platform/Prompter.h"

namespace {

constexpr uint32_t kIdsControllerStartFailure = 1643;

// Marks a controller as recorded for the length of one run, whatever way the run ends.
class CRunningMark {
public:
    explicit CRunningMark(bool& bRunning) : m_bRunning(bRunning) { m_bRunning = true; }
    CRunningMark(const CRunningMark&) = delete;
    CRunningMark& operator=(const CRunningMark&) = delete;
    ~CRunningMark() { m_bRunning = false; }

private:
    bool& m_bRunning;
};

} // namespace

bool CControllerStart::LaunchControllerForOutput(int nModel, const CJobSettings& job, bool bTiling) {
    std::vector<std::string> args = BasicControllerSwitches(m_options, nModel);
    AppendOutputSwitches(args, job, nModel, bTiling);
    return Launch(args);
}

bool CControllerStart::LaunchController(int nModel) {
    return Launch(BasicControllerSwitches(m_options, nModel));
}

void CControllerStart::RunController(int nModel, CPrompter& prompter) {
    // An Escape left over from earlier work must not end this run.
    g_bUserAbort = 0;
    // False also stands for a missing path or a controller that is already running, so the message
    // appears then too.
    if (!LaunchController(nModel))
        prompter.MessageBoxId(kIdsControllerStartFailure, PromptButtons::ok, PromptIcon::exclamation);
}

bool CControllerStart::Launch(const std::vector<std::string>& args) {
    if (m_bRunning)
        return false;
    const std::string strProgram =
        m_profile.GetString(ProfileScope::machine, "Zevo Controller", "EXENAME", "");
    if (strProgram.empty())
        return false;
    CProcessExit exit;
    {
        // The inner block clears the flag as soon as Run returns or throws; a flag left set would
        // refuse every later start.
        const CRunningMark mark(m_bRunning);
        exit = m_launcher.Run(strProgram, args);
    }
    if (exit.m_end == ProcessEnd::notStarted)
        return false;
    // Written only after a real start: a refused one leaves the code of the run before, so check
    // the result first.
    m_nControllerExitCode = exit.Exited() ? static_cast<uint32_t>(exit.m_nExitCode) : kNoExitCode;
    return true;
}
