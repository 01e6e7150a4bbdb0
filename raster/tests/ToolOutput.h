#pragma once
// Runs a reference tool and captures what it prints.

#include <cstdio>
#include <optional>
#include <string>

// The tool's standard output; nothing when it cannot run or exits with a failure.
inline std::optional<std::string> ToolOutput(const std::string& strCommand) {
    FILE* pipe = popen((strCommand + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string strText;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        strText.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional(strText) : std::nullopt;
}
