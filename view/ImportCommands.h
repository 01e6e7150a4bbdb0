#pragma once
// The editing view's commands that bring files in: Image File and the insert-file command, with the
// program settings they start from and write back.

#include <cstdint>
#include <string>

inline constexpr uint32_t ID_INSERT_FILE = 41002;
inline constexpr uint32_t ID_INSERT_IMAGE_FILE = 41003;

// The program's folders and filter of the import dialogs ("IMG Folder", "InsertFile Folder",
// "Insert File Index"), owned by the program.
struct CImportSettings {
    std::string& m_strImgFolder;
    std::string& m_strInsertFileFolder;
    int& m_nInsertFileIndex;
};
