#pragma once
// The start of the plotter controller, a program of the plotter's installation: before every page
// of a plotter job with the output switches, and on the user's command with the basic ones. The
// program's path is the machine-wide profile value "EXENAME" of section "Zevo Controller". At most
// one controller runs at a time, and the run ends with the program: nothing of it stays recorded.

#include "document/ControllerSwitches.h"

#include <cstdint>

class CJobSettings;
class CProfileStore;
class CProgramLauncher;
class CPrompter;

class CControllerStart {
public:
    // What a controller that did not exit (a crash, a kill) leaves as its exit code: no code the
    // controller can give, so it counts as "any other exit code".
    static constexpr uint32_t kNoExitCode = 0xFFFFFFFF;

    CControllerStart(const CProfileStore& profile, CProgramLauncher& launcher, CControllerOptions options)
        : m_profile(profile), m_launcher(launcher), m_options(options) {}

    // Each runs the controller to its end; true when it was started, its exit code then in
    // m_nControllerExitCode. False when no path is set, it cannot start, or one runs already.
    bool LaunchControllerForOutput(int nModel, const CJobSettings& job, bool bTiling);
    bool LaunchController(int nModel);
    // The user's command: message 1643 when the controller cannot be started.
    void RunController(int nModel, CPrompter& prompter);

    bool IsRunning() const { return m_bRunning; }

    uint32_t m_nControllerExitCode = 0;

private:
    bool Launch(const std::vector<std::string>& args);

    const CProfileStore& m_profile;
    CProgramLauncher& m_launcher;
    CControllerOptions m_options;
    bool m_bRunning = false; // a second start is refused while it is set
};
