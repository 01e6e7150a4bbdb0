#pragma once
// The program's settings in place of the registry: values named by section and key, read from the
// per-user profile or the machine-wide one of the installation, written to the per-user profile
// (the machine-wide values belong to the installation and are never written by the program).
// Sections and keys match without regard to case.

#include <optional>
#include <string>
#include <string_view>

enum class ProfileScope { user, machine };

class CProfileStore {
public:
    virtual ~CProfileStore() = default;

    // The stored text, or nothing when the value is missing (an unreadable profile counts as
    // missing).
    virtual std::optional<std::string> ReadValue(ProfileScope scope, std::string_view section,
                                                 std::string_view key) const = 0;
    // Writes a per-user value; FALSE when it could not be stored.
    virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;

    std::string GetString(ProfileScope scope, std::string_view section, std::string_view key,
                          std::string_view def) const;
    // The default also when the stored text is not a whole decimal integer in range, as a value of
    // the wrong type would read from the registry.
    int GetInt(ProfileScope scope, std::string_view section, std::string_view key, int def) const;

    bool WriteInt(std::string_view section, std::string_view key, int value);
};
