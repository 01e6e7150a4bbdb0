#pragma once
// Runs a program of the system for a test from an argument vector, never through a shell, so that
// blanks and quotes in paths stay the program's, and keeps what it printed.

#include "platform/tests/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <type_traits>
#include <utility>
#include <vector>

extern char** environ;

struct CToolOptions {
    // What the program reads on its standard input.
    std::string m_strInput{};
    // Set for the program: "NAME=value" sets, a bare "NAME" removes.
    std::vector<std::string> m_variables{};
    // Standard error joins standard output, in the order written, as with 2>&1.
    bool m_bErrorsInOutput = false;
};

struct CToolRun {
    bool m_bStarted = false;
    int m_nExitCode = -1; // -1 when it did not start or did not exit normally
    std::string m_strOutput;
    std::string m_strErrors; // what it wrote to standard error, or why it did not start

    std::vector<uint8_t> OutputBytes() const { return {m_strOutput.begin(), m_strOutput.end()}; }

    // For ASSERT_TRUE: on failure it says how the program ended and what it said.
    testing::AssertionResult Succeeded() const {
        if (m_nExitCode == 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "exit code " << m_nExitCode << "\n"
                                           << m_strErrors << m_strOutput;
    }
};

// The words of a table's text of options, which holds no paths: split at blanks.
inline std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (size_t nAt = text.find_first_not_of(' '); nAt != std::string_view::npos;
         nAt = text.find_first_not_of(' ', nAt)) {
        const size_t nEnd = std::min(text.find(' ', nAt), text.size());
        words.emplace_back(text.substr(nAt, nEnd - nAt));
        nAt = nEnd;
    }
    return words;
}

// An argument vector from single arguments and lists of them, in order.
template <typename... Parts> std::vector<std::string> ToolArgs(const Parts&... parts) {
    std::vector<std::string> args;
    const auto add = [&args]<typename Part>(const Part& part) {
        if constexpr (std::is_convertible_v<Part, std::string>)
            args.emplace_back(part);
        else
            args.insert(args.end(), part.begin(), part.end());
    };
    (add(parts), ...);
    return args;
}

// The values of a table's place holders ("$IN", say).
using ToolValues = std::vector<std::pair<std::string_view, std::string>>;

// A table's argument vector with its place holders replaced in every argument.
inline std::vector<std::string> Filled(std::vector<std::string> args, const ToolValues& values) {
    for (std::string& arg : args) {
        for (const auto& [name, value] : values) {
            for (size_t nAt = arg.find(name); nAt != std::string::npos;
                 nAt = arg.find(name, nAt + value.size()))
                arg.replace(nAt, name.size(), value);
        }
    }
    return args;
}

namespace tool_run_detail {

inline std::string ReadWhole(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    for (char** p = environ; *p; ++p)
        entries.emplace_back(*p);
    for (const std::string& change : changes) {
        const std::string strName = change.substr(0, change.find('='));
        std::erase_if(entries, [&](const std::string& entry) { return entry.rfind(strName + '=', 0) == 0; });
        if (change.size() > strName.size())
            entries.push_back(change);
    }
    return entries;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace tool_run_detail

// The program is looked up on PATH when its name has no slash.
inline CToolRun RunTool(std::vector<std::string> args, const CToolOptions& options = {}) {
    CToolRun run;
    if (args.empty()) {
        run.m_strErrors = "no program to run";
        return run;
    }
    CTempDir dir;
    const std::string strIn = dir.File("in");
    const std::string strOut = dir.File("out");
    const std::string strErr = dir.File("err");
    std::ofstream(strIn, std::ios::binary) << options.m_strInput;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, strIn.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (options.m_bErrorsInOutput)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> environment = tool_run_detail::Environment(options.m_variables);
    const std::vector<char*> argv = tool_run_detail::Pointers(args);
    const std::vector<char*> envp = tool_run_detail::Pointers(environment);
    pid_t pid = -1;
    const int nError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        run.m_strErrors = "cannot start " + args[0] + ": " + std::strerror(nError);
        return run;
    }
    run.m_bStarted = true;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.m_strOutput = tool_run_detail::ReadWhole(strOut);
    run.m_strErrors = tool_run_detail::ReadWhole(strErr);
    if (WIFEXITED(status))
        run.m_nExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.m_strErrors += "ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
    return run;
}

// A table's pipeline ("pcxtoppm $F | ppmtopgm"): each tool reads what the one before it wrote, and
// the place holders are filled after the text is split. The run of the last tool, or of the first
// that failed.
inline CToolRun RunPipeline(std::string_view pipeline, const ToolValues& values) {
    CToolRun run;
    run.m_bStarted = true;
    run.m_nExitCode = 0;
    for (size_t nAt = 0; nAt <= pipeline.size() && run.m_nExitCode == 0;) {
        const size_t nEnd = std::min(pipeline.find('|', nAt), pipeline.size());
        run =
            RunTool(Filled(Words(pipeline.substr(nAt, nEnd - nAt)), values), {.m_strInput = run.m_strOutput});
        nAt = nEnd + 1;
    }
    return run;
}
