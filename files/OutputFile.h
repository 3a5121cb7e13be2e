// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files that the program writes for other programs (an export, a PDF):
// replaced as a data file is, except that they never replace a file of the
// program's own. An export is chosen by name, and a name typed or picked by
// mistake must not cost the register it was made from, nor its backup.

#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/FileSystem.h"

namespace valdorinka {

// What an output may not replace.
struct OutputRules {
    // The file the register belongs to (empty: none), refused under every
    // name that leads to it: the same path, another spelling of it, a hard
    // link or a symbolic link.
    std::filesystem::path source = {};
    // How each file form of the program's own begins: an existing file that
    // begins with one of these bytes is refused, whatever its name.
    std::span<const std::string_view> ownStarts = {};
    // For a protected register: the output, which holds the register in the
    // clear, is readable and writable by its owner alone (mode 0600).
    bool ownerOnly = false;
};

// A file that an output may not replace; the message is the user's:
// "A(z) <path> a program saját fájlja, exporttal nem írható felül."
class OwnFileError : public std::runtime_error {
  public:
    explicit OwnFileError(const std::filesystem::path& path);
};

// Throws OwnFileError when `path` names a file that `rules` keep. A missing
// file passes, and so does one that is not a regular file, which the replace
// refuses with its own reason; a file that can't be read to tell is thrown as
// FileAccessError with kReadFailed.
void CheckOutputTarget(const std::filesystem::path& path, const OutputRules& rules,
                       FileSystem& files = SystemFileSystem());

// CheckOutputTarget, then ReplaceFileOrThrow, with the owner's rights alone
// where `rules` ask for them.
void ReplaceOutputFile(const std::filesystem::path& path, std::span<const unsigned char> bytes,
                       const OutputRules& rules, FileSystem& files = SystemFileSystem());

}  // namespace valdorinka
