// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state of the data files that lives as long as the program: the current
// file, the password of the register in memory, the keystream generator and
// the one record buffer through which every record passes.

#include <cstdint>
#include <filesystem>
#include <string>

#include "datafile/Records.h"

namespace valdorinka {

struct FileState {
    // The current data file; empty after New.
    std::filesystem::path CurrentFileName;
    // The password as typed (UTF-8; its code-page-1250 bytes seed the
    // keystream). Never written to a file, logged or shown.
    std::string Password;
    // On when the register is to be saved protected.
    bool PasswordSet = false;
    std::uint32_t KeystreamSeed = 0;
    // After a save the last record written (scrambled when protected), after a
    // read the last record read (unscrambled).
    RecordBytes RecordBuffer{};
};

}  // namespace valdorinka
