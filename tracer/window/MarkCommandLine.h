#pragma once
// mark's command line: the owner window given by -O<number> (or /O<number>), and the data file to
// open, the first argument that is no switch.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mark {

struct CMarkCommandLine {
    // 0: none. The last such switch counts; one without a number in range gives 0.
    uint32_t m_nOwnerWindow = 0;
    std::optional<std::string> m_file;
};

// A switch begins with '-', or with '/' unless the argument names something that exists (a path).
CMarkCommandLine ParseMarkCommandLine(const std::vector<std::string>& args);

} // namespace mark
