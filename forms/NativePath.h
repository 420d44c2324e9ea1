// Paths between the dialogs (QString) and the engines (native bytes).
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace qinghe {

// The native path of a path shown in a dialog.
inline std::filesystem::path ToNativePath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A native path as a dialog shows it.
inline QString FromNativePath(const std::filesystem::path& path) {
  return QFile::decodeName(path.c_str());
}

}  // namespace qinghe
