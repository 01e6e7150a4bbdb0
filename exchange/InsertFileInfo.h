#pragma once
// The record the insert-file dialog runs on: where it opens, what was chosen and with which filter
// (0 the combined filter, 1-10 the single formats, 11 "All Files").

#include <string>

// The folder of a file as the import dialogs remember it: with a trailing '/'.
std::string FolderOfFile(const std::string& strPath);

class CInsertFileInfo {
public:
    virtual ~CInsertFileInfo() = default;

    // "Label|patterns|...||": the combined filter, the ten formats, then all files.
    static std::string FilterText();
    static constexpr int kAllFilesIndex = 11;
    // The default extension of a filter (without its dot); none for the combined one and all files.
    static std::string DefaultExtension(int nFilterIndex);

    // What OK stores: the path, its folder with a trailing '/', the filter index.
    void Accept(const std::string& strPath, int nFilterIndex);

    std::string m_strFolder;
    std::string m_strPath;
    int m_nFilterIndex = 0;
};
