// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own state folder, apart from its settings file: what it keeps
// for itself between runs (unsaved work, and later the recent files and the
// window's place). $XDG_STATE_HOME/valdorinka when that variable holds an
// absolute path, else $HOME/.local/state/valdorinka; on Windows
// %LOCALAPPDATA%\valdorinka. Empty where none of these is known.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "files/AtomicReplace.h"
#include "files/FileSystem.h"

namespace valdorinka {

// The state folder given the environment's variables (nullopt: not set).
std::filesystem::path StateFolder(
    const std::function<std::optional<std::filesystem::path>(const char* name)>& variable);
// The state folder of this process's environment.
std::filesystem::path StateFolder();

// Makes `folder` and its missing parents; the folders made here, and `folder`
// itself where it is the user's own, are for the user alone (0700), as what
// they keep may name the user's files and holdings.
std::error_code MakePrivateFolder(const std::filesystem::path& folder);
// The same, but `folder` keeps its rights where it exists (a settings file's
// folder may be the program's own).
std::error_code MakeMissingFolders(const std::filesystem::path& folder);

// Whether `path` itself (a symbolic link is not followed) is a regular file
// of this user's: the only kind of file that the program renames or removes
// in its state folder.
bool IsOwnRegularFile(const std::filesystem::path& path);

// A small file of the state folder: its text, at most `limit` bytes; nothing
// where it can't be read (a lost state file ends nothing).
std::optional<std::string> ReadStateFile(const std::filesystem::path& path, std::size_t limit,
                                         FileSystem& files = SystemFileSystem());
// Replaces the state file `path` with `text` atomically, for the user alone
// (0600); its folder is made private where missing. Nothing on success.
[[nodiscard]] std::optional<ReplaceFailure> WriteStateFile(const std::filesystem::path& path,
                                                           std::string_view text,
                                                           FileSystem& files = SystemFileSystem());

}  // namespace valdorinka
