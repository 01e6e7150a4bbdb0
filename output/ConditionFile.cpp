/*
 * Loads, saves, finds and lists cutting conditions kept as INI files. Reading and writing start
 * the same way: an empty folder is replaced by the user's one, the stored file name is checked,
 * and FindFile resolves it to an existing file whatever its case before the profile calls use the
 * path. The file system queries take an error_code, so a missing or unreadable folder ends in
 * false or an empty list instead of an exception. SetName has to run before a read or write,
 * because an object without a name is refused.
 */
#include "output/ConditionFile.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "platform/NoCase.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramFolders.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr uint32_t kProductTextId = 602;
constexpr uint32_t kDefaultConditionNameId = 1108;
// The longest path and title that the media lists take.
constexpr size_t kMaxPath = 260;
constexpr size_t kMaxTitle = 256;

constexpr std::string_view kGeneric = "Generic";
constexpr std::string_view kSettings = "Settings";

// A medium name that holds a separator or ".." could name a file outside the folder.
bool IsSafeFileName(std::string_view strFileName) {
    std::string_view strName = strFileName;
    // SetName appends the extension even to an empty medium name, which then arrives as just
    // ".zcf"; stripping it lets the empty test below catch that case.
    if (strName.ends_with(CConditionFile::kExtension)) {
        strName.remove_suffix(CConditionFile::kExtension.size());
    }
    // The explicit length of 3 keeps the null character in the set, where a plain literal would
    // end before it. Two dots are refused anywhere, so "a..b" fails as well.
    return !strName.empty() &&
           strName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           strName.find("..") == std::string_view::npos;
}

// Calls visit for each entry of the folder; a folder that cannot be read has none.
template <typename Visit> void ForEachEntry(const std::filesystem::path& folder, Visit&& visit) {
    std::error_code error;
    // An error on opening or advancing ends the loop quietly, and entries visited until then still
    // count.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!visit(*it)) {
            return;
        }
    }
}

std::filesystem::path SubFolder(const std::filesystem::path& base, std::string_view strName) {
    // Joining an empty component leaves a trailing separator: "/data" and "Settings" give
    // "/data/Settings/". An empty base stays empty, as the join would otherwise give a path
    // relative to the current directory.
    return base.empty() ? std::filesystem::path() : base / strName / "";
}

// The file of that name in the folder, matched without regard to case; the name as given when no
// file matches.
std::filesystem::path FindFile(const std::filesystem::path& folder, const std::string& strFileName) {
    std::filesystem::path exact = folder / strFileName;
    std::error_code error;
    // The exact spelling wins, which matters where "Vinyl.zcf" and "vinyl.zcf" can exist side by
    // side.
    if (std::filesystem::exists(exact, error)) {
        return exact;
    }
    std::filesystem::path found = exact;
    ForEachEntry(folder, [&](const std::filesystem::directory_entry& entry) {
        if (!EqualsNoCase(entry.path().filename().native(), strFileName)) {
            return true;
        }
        found = entry.path();
        return false;
    });
    return found;
}

bool HasConditionExtension(const std::filesystem::path& file) {
    return EqualsNoCase(file.extension().native(), CConditionFile::kExtension);
}

} // namespace

void CConditionFile::SetName(std::string_view strName) {
    m_strFileName = std::string(strName) + std::string(kExtension);
}

std::filesystem::path CConditionFile::GetSettingsFolder() {
    return SubFolder(GetSettingsContext().m_userDataFolder, "Settings");
}

std::filesystem::path CConditionFile::GetDefSettingsFolder() {
    return SubFolder(DataFolderOf(GetSettingsContext().m_programFolder), "DefSettings");
}

bool CConditionFile::ReadCondition(CCutCondition& condition, const std::filesystem::path& folder) const {
    const std::filesystem::path base = folder.empty() ? GetSettingsFolder() : folder;
    if (base.empty() || !IsSafeFileName(m_strFileName)) {
        return false;
    }
    const std::filesystem::path file = FindFile(base, m_strFileName);
    std::error_code error;
    // A directory of that name is refused here too, and the caller's condition stays as it was.
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    // Values are collected in a local object and clamped before the caller sees them: a file with
    // Speed=150 and no Force key gives speed 100 and force 0.
    CCutCondition read;
    read.m_nNumber = GetPrivateProfileInt(kSettings, "ConditionNumber", 1, file);
    read.m_nSpeed = GetPrivateProfileInt(kSettings, "Speed", 0, file);
    read.m_nForce = GetPrivateProfileInt(kSettings, "Force", 0, file);
    read.m_nQuality = GetPrivateProfileInt(kSettings, "Quality", 0, file);
    read.ClampToLimits();
    condition.Assign(read);
    return true;
}

bool CConditionFile::WriteCondition(const CCutCondition& condition,
                                    const std::filesystem::path& folder) const {
    const std::filesystem::path base = folder.empty() ? GetSettingsFolder() : folder;
    if (base.empty() || !IsSafeFileName(m_strFileName)) {
        return false;
    }
    // Resolving the name first makes saving "vinyl" update an existing "Vinyl.zcf"; with no match,
    // the name as given is used for a new file.
    const std::filesystem::path file = FindFile(base, m_strFileName);
    return WritePrivateProfileString(kGeneric, "Product", LoadString(kProductTextId), file) &&
           WritePrivateProfileInt(kSettings, "ConditionNumber", static_cast<unsigned>(condition.m_nNumber),
                                  file) &&
           WritePrivateProfileInt(kSettings, "Speed", static_cast<unsigned>(condition.m_nSpeed), file) &&
           WritePrivateProfileInt(kSettings, "Force", static_cast<unsigned>(condition.m_nForce), file) &&
           WritePrivateProfileInt(kSettings, "Quality", static_cast<unsigned>(condition.m_nQuality), file);
}

const std::string& CConditionFile::GetDefaultConditionFileName() {
    return LoadString(kDefaultConditionNameId);
}

std::filesystem::path CConditionFile::GetDefaultConditionPath(bool bDefaults) {
    const std::filesystem::path folder = bDefaults ? GetDefSettingsFolder() : GetSettingsFolder();
    return folder.empty() ? folder : folder / GetDefaultConditionFileName();
}

std::vector<std::string> CConditionFile::ListConditionFiles(const std::filesystem::path& folder,
                                                            std::span<const std::string> exclude) {
    std::vector<std::string> titles;
    const std::filesystem::path base = folder.empty() ? GetSettingsFolder() : folder;
    if (base.empty()) {
        return titles;
    }
    ForEachEntry(base, [&](const std::filesystem::directory_entry& entry) {
        const std::filesystem::path& file = entry.path();
        const std::string title = file.stem().native();
        std::error_code error;
        // Both limits are exclusive, so a path of 259 characters and a title of 255 are the
        // longest that are listed. Returning true only skips this entry.
        if (!HasConditionExtension(file) || file.native().size() >= kMaxPath || title.size() >= kMaxTitle ||
            !entry.is_regular_file(error)) {
            return true;
        }
        // Titles are compared without the extension, so the exclude list must hold bare names.
        const bool bExcluded = std::any_of(exclude.begin(), exclude.end(), [&](const std::string& excluded) {
            return EqualsNoCase(title, excluded);
        });
        if (!bExcluded) {
            titles.push_back(title);
        }
        return true;
    });
    // Directory iteration has no defined order, so the list is sorted here.
    std::sort(titles.begin(), titles.end(), LessNoCase());
    return titles;
}

int CConditionFile::GetMaxNameLength(const std::filesystem::path& folder) {
    // The result agrees with the limit in ListConditionFiles: a folder of 55 characters leaves 260
    // - 1 - (55 + 4) = 200. The folder is counted as given, so its trailing separator must be part
    // of it.
    const int nLength =
        static_cast<int>(kMaxPath) - 1 - static_cast<int>(folder.native().size() + kExtension.size());
    return nLength < 1 ? -1 : nLength;
}
