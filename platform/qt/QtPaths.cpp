/*
 * Converts file paths between Qt strings and the standard library, using QFile's encoding of local
 * names.
 */
#include "platform/qt/QtPaths.h"

#include <QFile>

std::filesystem::path PathFromQString(const QString& strPath) {
    return std::filesystem::path(QFile::encodeName(strPath).toStdString());
}

QString QStringFromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}
