// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running the real valdorinka-cli in a folder of its own, and making its
// fixture files with the core.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "RegisterFixtures.h"

namespace valdorinka::clitest {

namespace fs = std::filesystem;

// A new empty folder, removed with everything in it at the end of the test.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

struct RunResult {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] is the program, found on PATH when it has no "/") in
// `folder`, with `input` on standard input (then closed) and the environment
// of the test plus `environment` ("NAME=value"), and waits for it.
RunResult RunProgram(const std::vector<std::string>& argv, const fs::path& folder,
                     const std::string& input = {},
                     const std::vector<std::string>& environment = {});

// The executable under test placed in `folder` as valdorinka-cli (.exe on
// Windows; a hard link, or a copy), so that the settings file it reads is the
// one beside it there.
fs::path PlaceCli(const fs::path& folder);

std::string ReadText(const fs::path& path);
void WriteText(const fs::path& path, const std::string& text);

// The five typed cells of a holding.
using Holding = valdorinka::testing::Holding;

// A data file written by the core's SaveDataFile, without a backup copy.
void WriteDataFile(const fs::path& path, const std::vector<Holding>& holdings,
                   const std::optional<std::string>& password = std::nullopt);

// True when `program` is found on PATH.
bool OnPath(const std::string& program);

}  // namespace valdorinka::clitest
