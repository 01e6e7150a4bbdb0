#pragma once
// A profile store held in memory, for tests: the machine-wide values are planted by the test.

#include "platform/NoCase.h"
#include "platform/ProfileStore.h"

#include <map>

class CMemoryProfileStore : public CProfileStore {
public:
    std::optional<std::string> ReadValue(ProfileScope scope, std::string_view section,
                                         std::string_view key) const override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;

    // What the installation would have put into the machine-wide profile.
    void SetMachineValue(std::string_view section, std::string_view key, std::string_view value);

private:
    using CSection = std::map<std::string, std::string, LessNoCase>;
    using CSections = std::map<std::string, CSection, LessNoCase>;

    static void Store(CSections& sections, std::string_view section, std::string_view key,
                      std::string_view value);

    CSections m_user;
    CSections m_machine;
};
