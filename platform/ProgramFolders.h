#pragma once
// What ships with the programs, found from the program folder (the folder of the running program
// file, where the suite's programs stand together). Two layouts share one rule:
//
//   build tree   <build>/bin/                    programs, shared libraries and plug-ins
//                <build>/share/voltari/          factory data
//   installed    <prefix>/bin/                   programs
//                <prefix>/lib/<triplet>/voltari/ shared libraries and plug-ins
//                <prefix>/share/voltari/         factory data
//
// The factory data folder holds the factory media (DefSettings/), the templates (Templates/*.zvt,
// made by the build) with their pictures for the shape library viewer (Vistrel/Thumbnail/), the
// help pages and the translations. It stands outside bin/ in both trees, because a folder Vistrel/
// cannot stand beside the program Vistrel. It is what the machine-wide setting InstallPath names.

#include <filesystem>

// The folder of HALVERN and the image filter plug-ins: the installed library folder when the
// program folder has one beside it, else the program folder itself; empty for an empty folder.
std::filesystem::path LibraryFolderOf(const std::filesystem::path& programFolder);

// The factory data folder; empty for an empty program folder.
std::filesystem::path DataFolderOf(const std::filesystem::path& programFolder);
