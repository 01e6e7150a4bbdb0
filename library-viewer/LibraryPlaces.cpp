/*
 * Builds the paths of templates, thumbnails, the design program and the database. Paths below the
 * install folder go through Below and FindNoCase, which look at the disk on each call, so a
 * renamed or added file is found without a restart.
 */
#include "library-viewer/LibraryPlaces.h"

#include "platform/NoCase.h"
#include "platform/XdgFolders.h"

#include <system_error>

std::filesystem::path ReadInstallPath(const CProfileStore& voltari, const CProfileStore& voltariForLumbrae) {
    // The first store with a non-empty value wins; an empty value counts as none and the next
    // store is tried.
    for (const CProfileStore* pStore : {&voltari, &voltariForLumbrae})
        if (std::optional<std::string> path =
                pStore->ReadValue(ProfileScope::machine, "Setup", "InstallPath");
            path && !path->empty())
            return *path;
    return {};
}

std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder,
                                                const std::string& strName) {
    std::error_code ec;
    if (std::filesystem::exists(folder / strName, ec))
        return folder / strName;
    // A folder that is missing or cannot be read sets ec, which ends the loop without an exception
    // and gives nothing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (EqualsNoCase(it->path().filename().string(), strName))
            return it->path();
    return std::nullopt;
}

std::filesystem::path CLibraryPlaces::Below(std::initializer_list<const char*> parts) const {
    std::filesystem::path path = m_installPath;
    // Each part is looked up in the folder found so far. A part that is not there is added as
    // written, so the result may name a folder that does not exist.
    for (const char* pszPart : parts)
        path = FindNoCase(path, pszPart).value_or(path / pszPart);
    return path;
}

std::filesystem::path CLibraryPlaces::TemplatesFolder() const {
    return Below({"Templates"});
}

std::optional<std::filesystem::path> CLibraryPlaces::TemplateOf(const std::string& strName) const {
    // A name that leads out of the folder names no template.
    if (strName.empty() || strName.find('/') != std::string::npos || strName == "." || strName == "..")
        return std::nullopt;
    return FindNoCase(TemplatesFolder(), strName + ".zvt");
}

std::optional<std::filesystem::path> CLibraryPlaces::ThumbnailOf(const std::string& strName) const {
    const std::filesystem::path folder = Below({"Vistrel", "Thumbnail"});
    // A name with a slash could lead out of the folder, so it goes straight to the default
    // picture.
    if (strName.find('/') == std::string::npos)
        if (std::optional<std::filesystem::path> own = FindNoCase(folder, strName + ".gif"))
            return own;
    return FindNoCase(folder, "default.gif");
}

std::filesystem::path CLibraryPlaces::DesignProgram() const {
    // The install folder holds the data only (platform/ProgramFolders.h).
    return m_programFolder / "VOLTARI";
}

std::filesystem::path DatabaseFile() {
    return XdgDataHome() / "Quorvane" / "Vistrel" / "Data" / "Vistrel.db";
}
