#pragma once
// The tracing program's result files for tests: the header lines and the loops' point lines, each
// loop closed by "End Loop".

#include <string>
#include <vector>

inline std::string ResultText(const std::string& strHeader,
                              const std::vector<std::vector<std::string>>& loops,
                              const char* pszEnd = "\r\n") {
    std::string text = std::string(";") + pszEnd + ";MARK Erzeuge Vektordaten" + pszEnd + ";" + pszEnd +
                       strHeader + pszEnd + "LoopCount=" + std::to_string(loops.size()) + pszEnd;
    for (size_t k = 0; k < loops.size(); ++k) {
        text += "Start Loop=" + std::to_string(k + 1) + pszEnd + "Point=" + std::to_string(loops[k].size()) +
                pszEnd;
        for (const std::string& strPoint : loops[k])
            text += strPoint + pszEnd;
        text += std::string("End Loop") + pszEnd;
    }
    return text + "End Data" + pszEnd;
}
