#pragma once
// The folders the browser's folder tree starts from, in their order: the home folder, the user's
// desktop, documents and pictures folders, the whole file system and each mounted volume of a
// device (no kernel, memory or snap file systems), each only when its folder exists.

#include <QIcon>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

struct CMountedVolume {
    std::filesystem::path m_root;
    std::string m_strDevice;
    QString m_strName;
    bool m_bReady = false;
};

struct CBrowsePlace {
    QString m_strText;
    std::filesystem::path m_folder;
    QIcon m_icon;
};

// The system's mounted volumes, as they stand now.
std::vector<CMountedVolume> MountedVolumes();
// The places of the tree, with the volumes given.
std::vector<CBrowsePlace> BrowsePlaces(const std::vector<CMountedVolume>& volumes);

// The path lexically normal, without a trailing slash but the root's.
std::filesystem::path NormalFolderPath(const std::filesystem::path& path);
// The path is the folder or lies below it, by whole names (lexically, both normal and absolute).
bool IsWithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder);
