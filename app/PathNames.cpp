// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PathNames.h"

#include <QFile>

namespace valdorinka {

// Converts names between Qt strings and filesystem paths, through wide strings on Windows and Qt's
// file name encoding elsewhere; both directions must use the same encoding.
std::filesystem::path ToPath(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

QString FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    // Follows links, so a link to a folder counts as a folder; a failed query fills the error and
    // yields false instead of throwing.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace valdorinka
