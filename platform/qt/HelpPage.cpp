/*
 * Checks that the file exists, turns its path into a file URL and hands that to the desktop,
 * passing back its answer.
 */
#include "platform/qt/HelpPage.h"

#include "platform/qt/QtPaths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <system_error>

bool ShowHelpPage(const std::filesystem::path& file, std::optional<uint32_t> anchor) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    QUrl page = QUrl::fromLocalFile(QStringFromPath(file));
    // The number becomes the URL's fragment: 12 gives "#12".
    if (anchor)
        page.setFragment(QString::number(*anchor));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bShown = QDesktopServices::openUrl(page);
    QApplication::restoreOverrideCursor();
    return bShown;
}
