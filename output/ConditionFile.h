#pragma once
// A named cutting condition kept as a small INI file, one per medium: the user's media in the
// per-user data folder ("Settings"), the factory media beside the program ("DefSettings"). Media
// names match without regard to case, also on a case-sensitive file system.

#include "output/CutCondition.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CConditionFile {
public:
    static constexpr std::string_view kExtension = ".zcf";

    CConditionFile() = default;
    explicit CConditionFile(std::string_view strName) { SetName(strName); }

    void SetName(std::string_view strName);

    // The folders end with a separator; empty when the settings context does not know them.
    static std::filesystem::path GetSettingsFolder();
    static std::filesystem::path GetDefSettingsFolder();

    // An empty folder stands for the user's folder. Reading leaves the condition unchanged when
    // the file is missing, and brings the values into their ranges. A name that would reach
    // outside the folder is refused.
    bool ReadCondition(CCutCondition& condition, const std::filesystem::path& folder = {}) const;
    bool WriteCondition(const CCutCondition& condition, const std::filesystem::path& folder = {}) const;

    // "Default.zcf", the file name that new condition rows start with.
    static const std::string& GetDefaultConditionFileName();
    // The default condition file of the factory folder or of the user's.
    static std::filesystem::path GetDefaultConditionPath(bool bDefaults);

    // The titles of the folder's condition files, in order of name without regard to case, without
    // those that equal an entry of the exclude list without regard to case.
    static std::vector<std::string> ListConditionFiles(const std::filesystem::path& folder = {},
                                                       std::span<const std::string> exclude = {});

    // The longest medium name whose file path still fits in the folder; -1 when none does.
    static int GetMaxNameLength(const std::filesystem::path& folder);

    std::string m_strFileName; // the medium's name with the extension
};
