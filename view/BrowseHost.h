#pragma once
// What the thumbnail browser and the template picker ask of the program's main window: opening a
// listed file as a document and keeping the folder last browsed.

#include <filesystem>
#include <string>

class CBrowseHost {
public:
    virtual ~CBrowseHost() = default;

    // Opens the file as a document of its kind (designs and DXF drawings open as designs).
    virtual void OpenDocumentFile(const std::filesystem::path& path) = 0;
    // "Browse Folder": the folder the browser loaded last.
    virtual void SetBrowseFolder(const std::string& strFolder) = 0;
};
