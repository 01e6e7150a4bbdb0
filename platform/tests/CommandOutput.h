#pragma once
// Runs a test's helper command through the shell and collects what it prints.

#include <array>
#include <cstdio>
#include <string>

// The command's exit status as pclose gives it (-1 when it could not start); strOutput gets its
// standard output.
inline int RunCommand(const std::string& strCommand, std::string& strOutput) {
    strOutput.clear();
    FILE* pPipe = ::popen(strCommand.c_str(), "r");
    if (!pPipe)
        return -1;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pPipe))
        strOutput += buf.data();
    return ::pclose(pPipe);
}
