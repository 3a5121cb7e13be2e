// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files for tests: a fresh folder per test, removed afterwards, and whole-file
// reads and writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace valdorinka::testing {

using Bytes = std::vector<unsigned char>;

// Gives a test its own folder under the system's temporary directory, named after the running
// test, and ties the folder's life to the object. Tests build paths with operator/, fill and read
// files through WriteBytes and ReadBytes, and use Names to check what is left. It can only be
// constructed while a test is running, since the name comes from the current test's info.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterized tests contain slashes, which would otherwise make nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        // A random suffix keeps two runs of the same test binary apart.
        path_ = std::filesystem::temp_directory_path() /
                ("valdorinka-" + name + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload does not report a failed removal by throwing; an exception
        // leaving a destructor would end the test program.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the original still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no guaranteed order, so tests can compare the list only once it
        // is sorted.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators keep whitespace, and binary mode keeps line ends as stored. A file
    // that can't be opened gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace valdorinka::testing
