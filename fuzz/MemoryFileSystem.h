// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files held in memory, so that a fuzz run reads and saves data files without
// touching the disk. Names map to contents; a hard link shares the content of
// its file, a rename moves a name. There are no folders: every name exists on
// its own.

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "files/FileSystem.h"

namespace valdorinka::fuzz {

class MemoryFileSystem : public FileSystem {
  public:
    using Bytes = std::vector<unsigned char>;

    void Put(const std::filesystem::path& path, Bytes bytes);
    // The content of `path`, or nullptr when no file has that name.
    const Bytes* Find(const std::filesystem::path& path) const;
    std::size_t FileCount() const noexcept { return files_.size(); }

    std::error_code CreateNew(const std::filesystem::path& path,
                              const std::filesystem::path& rightsFrom,
                              std::unique_ptr<WritableFile>& file) override;
    std::error_code ReadFile(const std::filesystem::path& path, std::size_t limit,
                             Bytes& bytes) override;
    std::error_code HardLink(const std::filesystem::path& existing,
                             const std::filesystem::path& link) override;
    std::error_code Rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override;
    std::error_code Remove(const std::filesystem::path& path) override;
    std::error_code SyncFolder(const std::filesystem::path& folder) override;

  private:
    std::map<std::filesystem::path, std::shared_ptr<Bytes>> files_;
};

}  // namespace valdorinka::fuzz
