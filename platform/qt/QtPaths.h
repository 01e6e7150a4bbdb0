#pragma once
// File paths across the window boundary, in the file system's own encoding.

#include <QString>
#include <filesystem>

std::filesystem::path PathFromQString(const QString& strPath);
QString QStringFromPath(const std::filesystem::path& path);
