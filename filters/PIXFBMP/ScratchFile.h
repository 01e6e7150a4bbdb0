#pragma once
// A file of a unique name made with mkstemp, removed with the object in every outcome.

#include <string>

class CScratchFile {
public:
    CScratchFile() = default;
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;
    ~CScratchFile();

    // The open descriptor (the caller closes it), or -1. The pattern ends in "XXXXXX".
    int Create(std::string strPattern);

private:
    std::string m_strPath; // empty until created
};
