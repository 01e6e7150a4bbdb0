#pragma once
// The new file of a save, made beside the file it replaces. It takes the target's place only when
// Commit succeeds; until then, and whatever fails, the previous file stays as it was and the new
// one is removed.

#include <filesystem>

class CReplacementFile {
public:
    CReplacementFile() = default;
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;
    ~CReplacementFile();

    // Creates an empty file of an unused name in the target's folder, with the permission bits of
    // an existing target. A symbolic link is followed, so that the file it names is replaced and
    // the link stays. False when the folder is missing or not writable, or when the target exists
    // and is not a writable regular file.
    bool Create(const std::filesystem::path& target);
    const std::filesystem::path& GetTempPath() const { return m_tempPath; }

    // The caller has written and closed the new file: flushes it to the disk and renames it over
    // the target.
    bool Commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_tempPath; // empty once committed or removed
};
