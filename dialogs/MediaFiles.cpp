/*
 * Carries out the media list's file operations, turning each medium name into a file name by
 * adding the condition file extension. Existing files are looked up without regard to case, so an
 * operation reaches the file under its spelling on disk. Failures come back as false, and
 * reporting them is left to the caller.
 */
#include "dialogs/MediaFiles.h"

#include "dialogs/MediaFileLookup.h"
#include "dialogs/MediaName.h"
#include "output/ConditionFile.h"
#include "platform/ReplacementFile.h"

#include <system_error>

namespace {

std::string FileNameOf(const std::string& strName) {
    return strName + std::string(CConditionFile::kExtension);
}

// The medium's file as it is named on the disk, or the plain name when there is none yet.
std::filesystem::path MediumPath(const std::filesystem::path& folder, const std::string& strName) {
    return FindFileNoCase(folder, FileNameOf(strName)).value_or(folder / FileNameOf(strName));
}

} // namespace

bool CDiskMediaFiles::CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder, error))
        std::filesystem::create_directories(folder, error);
    // The final check decides alone: it covers a failed creation as well as an ordinary file that
    // already has the folder's name.
    return std::filesystem::is_directory(folder, error);
}

bool CDiskMediaFiles::Exists(const std::filesystem::path& folder, const std::string& strName) const {
    return IsUsableMediaName(strName) && FindFileNoCase(folder, FileNameOf(strName)).has_value();
}

bool CDiskMediaFiles::Write(const std::filesystem::path& folder, const std::string& strName,
                            const CCutCondition& condition) {
    return CConditionFile(strName).WriteCondition(condition, folder);
}

bool CDiskMediaFiles::Rename(const std::filesystem::path& folder, const std::string& strOld,
                             const std::string& strNew) {
    if (!IsUsableMediaName(strOld) || !IsUsableMediaName(strNew))
        return false;
    std::error_code error;
    // The source is addressed by its spelling on disk, while the target takes the new name exactly
    // as given.
    std::filesystem::rename(MediumPath(folder, strOld), folder / FileNameOf(strNew), error);
    return !error;
}

bool CDiskMediaFiles::Copy(const std::filesystem::path& fromFolder, const std::string& strFrom,
                           const std::filesystem::path& toFolder, const std::string& strTo) {
    if (!IsUsableMediaName(strFrom) || !IsUsableMediaName(strTo))
        return false;
    const std::optional<std::filesystem::path> source = FindFileNoCase(fromFolder, FileNameOf(strFrom));
    CReplacementFile target;
    // The source is looked up first, so a missing one returns before any replacement file is
    // created. An existing target keeps its own spelling, which avoids a second file differing
    // only in case.
    if (!source || !target.Create(MediumPath(toFolder, strTo)))
        return false;
    std::error_code error;
    std::filesystem::copy_file(*source, target.GetTempPath(),
                               std::filesystem::copy_options::overwrite_existing, error);
    // The copy goes to the temporary path, and the commit runs only after it succeeded; a failed
    // copy therefore leaves the present target as it was.
    return !error && target.Commit();
}

bool CDiskMediaFiles::Remove(const std::filesystem::path& folder, const std::string& strName) {
    if (!IsUsableMediaName(strName))
        return false;
    const std::optional<std::filesystem::path> file = FindFileNoCase(folder, FileNameOf(strName));
    std::error_code error;
    return file && std::filesystem::remove(*file, error);
}
