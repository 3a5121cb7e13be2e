// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File names between Qt and the core: the platform's own encoding of names.

#include <QString>
#include <filesystem>

namespace valdorinka {

std::filesystem::path ToPath(const QString& name);
QString FromPath(const std::filesystem::path& path);

// The name of an existing file; a folder is none.
bool FileExists(const std::filesystem::path& path);

}  // namespace valdorinka
