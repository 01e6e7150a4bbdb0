#pragma once
// What a file given to the view for inserting is, by its extension, and what the view does with a
// set of dropped files.

#include <string>
#include <vector>

enum InsertFileKind {
    ifkNone = 0,     // no name or no extension
    ifkDocument = 1, // design document or drawing-exchange file
    ifkTemplate = 2,
    ifkMetafile = 3,
    ifkRaster = 4,
    ifkOther = 9,
};

InsertFileKind GetInsertFileKind(const std::string& strPath);

enum class DropAction { none, openDocument, insertTemplate, insertMetafile, insertImage };

struct CDropRoute {
    DropAction m_action = DropAction::none;
    std::string m_strPath;
};

// The first file of kind 1 to 4 decides, else the last one; a file of another kind goes to the
// image import, which names what it cannot read.
CDropRoute RouteDroppedFiles(const std::vector<std::string>& paths);
