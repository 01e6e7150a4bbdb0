#pragma once
// The tree that an install of this build makes with the prefix /usr (the test packaging.InstallTree
// makes it before the others run), and what every install must hold.

#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path kInstallTree = VOLTARI_INSTALL_TREE;
inline const std::filesystem::path kInstalledPrograms = kInstallTree / "usr" / "bin";
inline const std::filesystem::path kInstalledLibraries = kInstallTree / "usr" / VOLTARI_LIBRARY_SUBDIR;
inline const std::filesystem::path kInstalledData = kInstallTree / "usr" / "share" / "voltari";

inline const std::vector<std::string> kProgramNames = {"VOLTARI", "mark", "Vistrel", "ORLINDO"};
inline const std::vector<std::string> kLibraryNames = {
    "libPIXFFLT.so", "libvexload.so", "HALVERN.so", "PIXFBMP.so", "PIXFJPG.so", "PIXFTIF.so",
    "PIXFSUN.so",    "PIXFPCX.so",    "PIXFCG4.so", "PIXFIGR.so", "PIXFRLC.so"};

// The programs and libraries of the tree, by their paths.
inline std::vector<std::filesystem::path> InstalledBinaries() {
    std::vector<std::filesystem::path> files;
    for (const std::string& strName : kProgramNames)
        files.push_back(kInstalledPrograms / strName);
    for (const std::string& strName : kLibraryNames)
        files.push_back(kInstalledLibraries / strName);
    return files;
}
