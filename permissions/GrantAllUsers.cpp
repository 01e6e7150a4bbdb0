/*
 * Builds the setfacl command line and runs it as a child process, turning each way it can fail
 * into a reason text.
 */
#include "permissions/GrantAllUsers.h"

#include "platform/ChildProcess.h"

std::vector<std::string> GrantAllUsersArguments(const std::filesystem::path& folder) {
    // The "--" ends the options, so a folder name that starts with "-" is still taken as a path.
    return {"-R", "-P", "-m", "o::rwX,d:o::rwX", "--", folder.string()};
}

std::string GrantAllUsers(const std::filesystem::path& folder, const std::filesystem::path& setfacl) {
    CChildProcess tool;
    if (!tool.Start(setfacl, GrantAllUsersArguments(folder)))
        return "cannot start " + setfacl.string();
    // The tool has no time limit: a large tree takes as long as it takes.
    while (!tool.WaitForEnd(1000)) {
    }
    const CProcessExit& exit = tool.Exit();
    if (!exit.Exited())
        return setfacl.string() + " did not end normally";
    if (exit.m_nExitCode != 0)
        return setfacl.string() + " failed with exit code " + std::to_string(exit.m_nExitCode);
    return {};
}
