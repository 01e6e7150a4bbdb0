#pragma once
// The profile store on INI files: the per-user file is read and written, the machine-wide file of
// the installation only read.

#include "platform/ProfileStore.h"

#include <filesystem>
#include <memory>

class CIniProfileStore : public CProfileStore {
public:
    // An empty machine-wide path means that the installation has no machine-wide file.
    CIniProfileStore(std::filesystem::path userFile, std::filesystem::path machineFile);

    // The program's files: $XDG_CONFIG_HOME/<maker>/<program>.ini for the user, and the first
    // <maker>/<program>.ini that exists under $XDG_CONFIG_DIRS for the machine.
    static std::unique_ptr<CIniProfileStore> ForProgram(std::string_view maker, std::string_view program);

    std::optional<std::string> ReadValue(ProfileScope scope, std::string_view section,
                                         std::string_view key) const override;
    // Creates the user's folder when it is missing.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;

private:
    std::filesystem::path m_userFile;
    std::filesystem::path m_machineFile;
};
