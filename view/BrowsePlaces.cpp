/*
 * Collects the starting folders of the folder tree. MountedVolumes takes a snapshot of the
 * system's volumes, and BrowsePlaces puts those that pass the device test behind the user's own
 * folders and the root. The path helpers work on the text of a path alone, while the folder tests
 * ask the file system and take an error as a no.
 */
#include "view/BrowsePlaces.h"

#include "platform/qt/QtPaths.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

bool IsFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

// Compares what the paths lead to, not their spelling, so a symbolic link to a folder equals the
// folder.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// A device's own file system, not one of the kernel, of memory or a snap's image.
bool IsDeviceVolume(const CMountedVolume& volume) {
    // The root volume is left out because the "File System" place already stands for it. The test
    // that reads the disk comes last, after the cheap ones.
    const std::filesystem::path root = NormalFolderPath(volume.m_root);
    return volume.m_bReady && root.is_absolute() && root != "/" && volume.m_strDevice.starts_with("/dev/") &&
           !IsWithinFolder(root, "/snap") && IsFolder(root);
}

QIcon FolderIcon(const QFileIconProvider& icons, const std::filesystem::path& folder) {
    return icons.icon(QFileInfo(QStringFromPath(folder)));
}

} // namespace

std::vector<CMountedVolume> MountedVolumes() {
    std::vector<CMountedVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        volumes.push_back({PathFromQString(storage.rootPath()), storage.device().toStdString(),
                           storage.displayName(), storage.isReady()});
    return volumes;
}

std::vector<CBrowsePlace> BrowsePlaces(const std::vector<CMountedVolume>& volumes) {
    const QFileIconProvider icons;
    std::vector<CBrowsePlace> places;
    const std::filesystem::path home =
        PathFromQString(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    if (IsFolder(home))
        places.push_back(
            {QStandardPaths::displayName(QStandardPaths::HomeLocation), home, FolderIcon(icons, home)});
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
          QStandardPaths::PicturesLocation}) {
        const std::filesystem::path folder = PathFromQString(QStandardPaths::writableLocation(location));
        // A user folder can be configured as the home folder itself, which would otherwise be
        // listed twice.
        if (IsFolder(folder) && !SameFolder(folder, home))
            places.push_back({QStandardPaths::displayName(location), folder, FolderIcon(icons, folder)});
    }
    places.push_back({QStringLiteral("File System"), "/", icons.icon(QFileIconProvider::Computer)});
    for (const CMountedVolume& volume : volumes)
        if (IsDeviceVolume(volume))
            places.push_back(
                {volume.m_strName, NormalFolderPath(volume.m_root), icons.icon(QFileIconProvider::Drive)});
    return places;
}

std::filesystem::path NormalFolderPath(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    // "/a/b/" ends in an empty name and becomes "/a/b". The root has no relative part, so "/"
    // stays as it is instead of losing its slash.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

// Walks both paths name by name, so "/snap/core" lies within "/snap" but "/snapshots" does not. A
// folder lies within itself.
bool IsWithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto part = path.begin();
    for (const std::filesystem::path& name : folder) {
        if (name.empty()) // after a trailing slash
            break;
        if (part == path.end() || *part != name)
            return false;
        ++part;
    }
    return true;
}
