/*
 * Maps each profile scope to one INI file. The two paths are fixed at construction, ForProgram
 * being the way to find them for a program; after that each read loads its file anew and each
 * write loads and saves the user's, so changes made by other programs show at the next read.
 */
#include "platform/IniProfileStore.h"

#include "platform/IniFile.h"
#include "platform/XdgFolders.h"

#include <system_error>

namespace {

// Settings folders are private to their user: every folder made on the way is made 0700.
bool MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path path;
    for (const std::filesystem::path& part : folder) {
        path /= part;
        std::error_code ec;
        // The call returns false without an error for a folder that already exists, so only
        // folders made here have their rights changed.
        if (std::filesystem::create_directory(path, ec))
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        if (ec)
            return false;
    }
    return true;
}

} // namespace

CIniProfileStore::CIniProfileStore(std::filesystem::path userFile, std::filesystem::path machineFile)
    : m_userFile(std::move(userFile)), m_machineFile(std::move(machineFile)) {}

std::unique_ptr<CIniProfileStore> CIniProfileStore::ForProgram(std::string_view maker,
                                                               std::string_view program) {
    const std::filesystem::path relative = std::filesystem::path(maker) / (std::string(program) + ".ini");
    std::filesystem::path machineFile;
    for (const std::filesystem::path& dir : XdgConfigDirs()) {
        std::error_code ec;
        // The first folder holding the file wins; one that cannot be examined is passed over,
        // since the error is not looked at.
        if (std::filesystem::is_regular_file(dir / relative, ec)) {
            machineFile = dir / relative;
            break;
        }
    }
    return std::make_unique<CIniProfileStore>(XdgConfigHome() / relative, std::move(machineFile));
}

std::optional<std::string> CIniProfileStore::ReadValue(ProfileScope scope, std::string_view section,
                                                       std::string_view key) const {
    const std::filesystem::path& file = scope == ProfileScope::user ? m_userFile : m_machineFile;
    if (file.empty())
        return std::nullopt;
    return CIniFile::ReadValue(file, section, key);
}

// The registry keeps a value as it is, padding and quotes included.
bool CIniProfileStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // The folders come first, as saving needs a place for its temporary file. ExactValue adds
    // quotes where reading would otherwise trim or unquote the value.
    return MakeFolders(m_userFile.parent_path()) &&
           CIniFile::WriteValue(m_userFile, section, key, CIniFile::ExactValue(value), CIniFile::LineEnd::lf);
}
