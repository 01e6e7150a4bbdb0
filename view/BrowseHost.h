#pragma once
// What the thumbnail browser and the template picker ask of the program's main window: opening a
// listed file as a document and keeping the folder last browsed and the tree's way to it.

#include <filesystem>
#include <string>

class CBrowseHost {
public:
    virtual ~CBrowseHost() = default;

    // Opens the file as a document of its kind (designs and DXF drawings open as designs).
    virtual void OpenDocumentFile(const std::filesystem::path& path) = 0;
    // "Browse Folder": the folder the browser loaded last.
    virtual void SetBrowseFolder(const std::string& strFolder) = 0;
    // "Browse Tree": the texts of the folder tree's items down to the folder selected last.
    virtual void SetBrowseTree(const std::string& strTreePath) = 0;
};
