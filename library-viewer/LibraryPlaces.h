#pragma once
// Where the viewer finds what the design program installed, and where it keeps its own database.
// Names below the install folder match without regard to case, as they did on the original system.

#include "platform/ProfileStore.h"

#include <filesystem>
#include <optional>
#include <string>

// The design program's install folder from its machine-wide setup, tried for both editions; empty
// when neither names one.
std::filesystem::path ReadInstallPath(const CProfileStore& voltari, const CProfileStore& voltariForLumbrae);

// The entry of that name in the folder, matched ignoring case (an exact match first); nothing when
// the folder holds none.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder,
                                                const std::string& strName);

class CLibraryPlaces {
public:
    // programFolder: the viewer's own, where the design program stands beside it.
    CLibraryPlaces(std::filesystem::path installPath, std::filesystem::path programFolder)
        : m_installPath(std::move(installPath)), m_programFolder(std::move(programFolder)) {}

    const std::filesystem::path& InstallPath() const { return m_installPath; }
    std::filesystem::path TemplatesFolder() const;
    // The template a design stands for; nothing when it is not there.
    std::optional<std::filesystem::path> TemplateOf(const std::string& strName) const;
    // The design's own thumbnail, else the default one; nothing when both are missing.
    std::optional<std::filesystem::path> ThumbnailOf(const std::string& strName) const;
    // The design program (its file need not exist).
    std::filesystem::path DesignProgram() const;

private:
    std::filesystem::path Below(std::initializer_list<const char*> parts) const;
    std::filesystem::path m_installPath;
    std::filesystem::path m_programFolder;
};

// $XDG_DATA_HOME/Quorvane/Vistrel/Data/Vistrel.db.
std::filesystem::path DatabaseFile();
