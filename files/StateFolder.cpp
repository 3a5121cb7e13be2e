// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/StateFolder.h"

#include <span>
#include <vector>

#include "files/Environment.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
std::error_code LastError() {
    return {errno, std::generic_category()};
}
#endif

// Makes `folder` and its missing parents, each made here for the user alone.
// `existing` tells whether `folder` itself was there already.
std::error_code MakeFolders(const fs::path& folder, bool& existing) {
    existing = false;
    if (folder.empty()) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::is_directory(status)) {
        existing = true;
        return {};
    }
    if (fs::exists(status)) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        bool parentExisting = false;
        if (const std::error_code failed = MakeFolders(parent, parentExisting)) {
            return failed;
        }
    }
#ifdef _WIN32
    if (!fs::create_directory(folder, error) && !error) {
        existing = true;  // made meanwhile by someone else
    }
    return error;
#else
    if (::mkdir(folder.c_str(), S_IRWXU) != 0) {
        if (errno == EEXIST && fs::is_directory(folder, error)) {
            existing = true;
            return {};
        }
        return LastError();
    }
    // The umask may have taken some of the owner's bits.
    return ::chmod(folder.c_str(), S_IRWXU) == 0 ? std::error_code() : LastError();
#endif
}

}  // namespace

fs::path StateFolder(const std::function<std::optional<fs::path>(const char* name)>& variable) {
#ifdef _WIN32
    if (const std::optional<fs::path> local = AbsoluteVariable(variable, "LOCALAPPDATA")) {
        return *local / kProgramFolderName;
    }
#else
    if (const std::optional<fs::path> state = AbsoluteVariable(variable, "XDG_STATE_HOME")) {
        return *state / kProgramFolderName;
    }
    if (const std::optional<fs::path> home = AbsoluteVariable(variable, "HOME")) {
        return *home / ".local" / "state" / kProgramFolderName;
    }
#endif
    return {};
}

fs::path StateFolder() {
    return StateFolder(SystemVariable);
}

std::error_code MakeMissingFolders(const fs::path& folder) {
    bool existing = false;
    return MakeFolders(folder, existing);
}

std::error_code MakePrivateFolder(const fs::path& folder) {
    bool existing = false;
    if (const std::error_code error = MakeFolders(folder, existing)) {
        return error;
    }
#ifndef _WIN32
    struct stat info {};
    if (existing && ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid() &&
        (info.st_mode & 07777) != S_IRWXU) {
        if (::chmod(folder.c_str(), S_IRWXU) != 0) {
            return LastError();
        }
    }
#endif
    return {};
}

bool IsOwnRegularFile(const fs::path& path) {
#ifdef _WIN32
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
#else
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
#endif
}

std::optional<std::string> ReadStateFile(const fs::path& path, std::size_t limit,
                                         FileSystem& files) {
    std::vector<unsigned char> bytes;
    if (files.ReadFile(path, limit, bytes)) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

std::optional<ReplaceFailure> WriteStateFile(const fs::path& path, std::string_view text,
                                             FileSystem& files) {
    if (const std::error_code error = MakePrivateFolder(path.parent_path())) {
        return ReplaceFailure{ReplaceStep::Create, path.parent_path(), error};
    }
    ReplaceOptions options;
    options.rights = fs::perms::owner_read | fs::perms::owner_write;
    return ReplaceFileAtomically(
        path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), options,
        files);
}

}  // namespace valdorinka
