#pragma once
// Runs a program of the system for a test and keeps what it printed.

#include "platform/tests/TempDir.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct CToolRun {
    int m_nExitCode = -1; // -1 when it did not exit normally
    std::string m_strOutput;
    std::string m_strErrors; // what it wrote to its error stream, when that was kept
};

inline std::string WholeText(const std::string& strFile) {
    std::ifstream in(strFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// bKeepErrors: the error stream is kept in m_strErrors instead of going to the test's own.
inline CToolRun RunTool(std::vector<std::string> args, bool bKeepErrors = false) {
    CTempDir dir;
    const std::string out = dir.File("out");
    const std::string err = dir.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (bKeepErrors)
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    CToolRun run;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status))
            run.m_nExitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.m_strOutput = WholeText(out);
    if (bKeepErrors)
        run.m_strErrors = WholeText(err);
    return run;
}
