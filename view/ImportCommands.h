#pragma once
// The editing view's commands that bring files in: Image File, Metafile and the insert-file
// command, with the program settings they start from and write back, and My Library, which starts
// the shape library viewer.

#include "document/MetafilePlacement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

inline constexpr uint32_t ID_MY_LIBRARY = 40828;
inline constexpr uint32_t ID_INSERT_FILE = 41002;
inline constexpr uint32_t ID_INSERT_IMAGE_FILE = 41003;
inline constexpr uint32_t ID_INSERT_METAFILE = 41004;

// The program's folders and filters of the import dialogs ("IMG Folder", "InsertFile Folder",
// "Insert File Index", "Meta Folder", "Meta File Index") and the display colours of the metafile
// cut-line rows ("MetaFile Color 0" to 3, as Metafile Settings leaves them), owned by the program.
struct CImportSettings {
    std::string& m_strImgFolder;
    std::string& m_strInsertFileFolder;
    int& m_nInsertFileIndex;
    std::string& m_strMetaFolder;
    int& m_nMetaFileIndex;
    std::array<int, 4>& m_metaFileColors;
};

// The profile's colours as the placement takes them: -1 (no strokes) becomes a value above 0xFFFFFF.
inline MetafileDisplayColors DisplayColorsOf(const std::array<int, 4>& colors) {
    MetafileDisplayColors displayColors{};
    std::transform(colors.begin(), colors.end(), displayColors.begin(),
                   [](int crColor) { return static_cast<uint32_t>(crColor); });
    return displayColors;
}
