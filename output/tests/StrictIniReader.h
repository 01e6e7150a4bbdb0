#pragma once
// What Python's strict INI reader (output/tests/data/read_condition.py) makes of a condition file:
// its keys one a line, or why it refused the file.

#include "platform/tests/ToolRun.h"

#include <filesystem>
#include <string>

inline std::string ReadWithConfigParser(const std::filesystem::path& file) {
    const CToolRun run =
        RunTool({VOLTARI_PYTHON3, VOLTARI_SOURCE_DIR "/output/tests/data/read_condition.py", file.string()},
                {.m_bErrorsInOutput = true});
    return run.m_nExitCode == 0 ? run.m_strOutput
                                : "exit code " + std::to_string(run.m_nExitCode) + ": " + run.m_strOutput;
}
