#pragma once
// The command line of the design program: switches (after "-" or "/", any case) and file names.

#include <string>
#include <string_view>
#include <vector>

class CAppCommandLine {
public:
    // The main frame's start flags.
    static constexpr int kStartDemo = 1;
    static constexpr int kStartConvert = 2;
    static constexpr int kStartLineOnly = 4;    // only together with convert
    static constexpr int kStartCommandLine = 8; // only together with convert: the batch conversion

    // The arguments after the program name, in order; parsing stops at the first unknown switch.
    static CAppCommandLine Parse(const std::vector<std::string>& args);

    // One argument: a switch without its "-" or "/", or a file name; bLast after the last one.
    void ParseParam(std::string_view param, bool bSwitch, bool bLast);

    int StartFlags() const;
    // CONVERT with COMMANDLINE: the files are converted without a window and the program ends.
    bool IsBatch() const { return m_bConvert && m_bCommandLine; }

    bool m_bDemo = false;
    bool m_bConvert = false;
    bool m_bLineOnly = false;
    bool m_bCommandLine = false;
    bool m_bFilesGiven = false;
    bool m_bError = false; // an unknown switch was met
    int m_nFileCount = 0;
    std::vector<std::string> m_fileNames;
};
