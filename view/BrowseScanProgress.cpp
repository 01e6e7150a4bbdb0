#include "view/BrowseScanProgress.h"

#include "platform/FileProgress.h"

#include <QCursor>
#include <QGuiApplication>
#include <filesystem>

namespace {

constexpr uint32_t kIdsLoadingFile = 1206; // "Loading file %s (Press ESC key to cancel)"

// The path without a trailing slash, so that the text names the folder.
std::string WithoutTrailingSlash(const std::string& strFolder) {
    const std::filesystem::path folder(strFolder);
    return (folder.has_filename() ? folder : folder.parent_path()).string();
}

} // namespace

CBrowseScanProgress::CBrowseScanProgress(const std::string& strFolder, int nFiles)
    : m_bCursorShown(qGuiApp != nullptr),
      m_bar(FileProgressText(kIdsLoadingFile, WithoutTrailingSlash(strFolder)), 100, nFiles) {
    if (m_bCursorShown)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

CBrowseScanProgress::~CBrowseScanProgress() {
    if (m_bCursorShown)
        QGuiApplication::restoreOverrideCursor();
}
