#include "tracer/window/MarkCommandLine.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace mark {

namespace {

bool IsSwitch(const std::string& strArg) {
    if (strArg.starts_with('-'))
        return true;
    std::error_code error;
    return strArg.starts_with('/') && !std::filesystem::exists(strArg, error);
}

// The leading decimal digits after the switch letter, as the original's atoi read them; 0 when
// there are none or they do not fit.
uint32_t OwnerNumber(const std::string& strArg) {
    uint32_t nValue = 0;
    const char* pFirst = strArg.data() + 2;
    const auto [pEnd, error] = std::from_chars(pFirst, strArg.data() + strArg.size(), nValue);
    return error == std::errc() ? nValue : 0;
}

} // namespace

CMarkCommandLine ParseMarkCommandLine(const std::vector<std::string>& args) {
    CMarkCommandLine cmdLine;
    for (const std::string& strArg : args) {
        if (strArg.size() >= 2 && (strArg[0] == '-' || strArg[0] == '/') && strArg[1] == 'O')
            cmdLine.m_nOwnerWindow = OwnerNumber(strArg);
        else if (!IsSwitch(strArg) && !cmdLine.m_file && !strArg.empty())
            cmdLine.m_file = strArg;
    }
    return cmdLine;
}

} // namespace mark
