/*
 * Turns the program's arguments into flags and a list of file names, then into the main frame's
 * start flags. Parse classifies an argument and hands it to ParseParam, which sets the error flag
 * that ends the loop.
 */
#include "app/AppCommandLine.h"

#include "platform/NoCase.h"

namespace {

// "/" also begins every absolute path here; a switch word holds no further "/".
bool IsSwitch(std::string_view arg) {
    // The empty argument must leave first, since front() needs a character; it then counts as a
    // file name.
    if (arg.empty())
        return false;
    if (arg.front() == '-')
        return true;
    // "/demo" is a switch, while "/home/a" has a second slash and is a file name.
    return arg.front() == '/' && arg.find('/', 1) == std::string_view::npos;
}

} // namespace

CAppCommandLine CAppCommandLine::Parse(const std::vector<std::string>& args) {
    CAppCommandLine cmdInfo;
    for (size_t i = 0; i < args.size() && !cmdInfo.m_bError; ++i) {
        const std::string_view arg = args[i];
        const bool bSwitch = IsSwitch(arg);
        cmdInfo.ParseParam(bSwitch ? arg.substr(1) : arg, bSwitch, i + 1 == args.size());
    }
    return cmdInfo;
}

void CAppCommandLine::ParseParam(std::string_view param, bool bSwitch, bool bLast) {
    if (bSwitch) {
        // DDE is accepted without setting a flag; another unknown word is an error.
        if (EqualsNoCase(param, "DEMO"))
            m_bDemo = true;
        else if (EqualsNoCase(param, "CONVERT"))
            m_bConvert = true;
        else if (EqualsNoCase(param, "LINEONLY"))
            m_bLineOnly = true;
        else if (EqualsNoCase(param, "COMMANDLINE"))
            m_bCommandLine = true;
        else if (!EqualsNoCase(param, "DDE"))
            m_bError = true;
    } else {
        m_fileNames.emplace_back(param);
        m_nFileCount = static_cast<int>(m_fileNames.size());
    }
    // Reached with the last argument, even when that is a switch after the file names.
    if (bLast && !m_bError && m_nFileCount > 0)
        m_bFilesGiven = true;
}

int CAppCommandLine::StartFlags() const {
    int nFlags = m_bDemo ? kStartDemo : 0;
    // CONVERT with COMMANDLINE gives 2 + 8 = 10; COMMANDLINE alone gives 0.
    if (m_bConvert) {
        nFlags |= kStartConvert;
        if (m_bLineOnly)
            nFlags |= kStartLineOnly;
        if (m_bCommandLine)
            nFlags |= kStartCommandLine;
    }
    return nFlags;
}
