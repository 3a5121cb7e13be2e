// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryFileSystem.h"

#include <algorithm>

namespace valdorinka::fuzz {
namespace {

// Writes go straight into the shared content; after Close nothing more can be
// written, as with a closed file descriptor.
class MemoryFile : public WritableFile {
  public:
    // Shares ownership of the content with the map, so an open file can still be written after its
    // name was removed or renamed.
    explicit MemoryFile(std::shared_ptr<MemoryFileSystem::Bytes> content)
        : content_(std::move(content)) {}

    // Appends at the end; there is no write position. The bytes show at once under each name that
    // shares the content, without waiting for Flush or Close.
    std::error_code Write(std::span<const unsigned char> bytes) override {
        if (closed_) {
            return std::make_error_code(std::errc::bad_file_descriptor);
        }
        content_->insert(content_->end(), bytes.begin(), bytes.end());
        return {};
    }
    std::error_code Flush() override { return Open(); }
    std::error_code Sync() override { return Open(); }
    std::error_code Close() override {
        // Taken before the flag is set, so the first Close succeeds and a second one reports a bad
        // descriptor.
        const std::error_code result = Open();
        closed_ = true;
        return result;
    }

  private:
    // Despite its name it returns an error code: empty while the file is open, a bad descriptor
    // once it is closed.
    std::error_code Open() const {
        return closed_ ? std::make_error_code(std::errc::bad_file_descriptor) : std::error_code();
    }

    std::shared_ptr<MemoryFileSystem::Bytes> content_;
    bool closed_ = false;
};

std::error_code Missing() {
    return std::make_error_code(std::errc::no_such_file_or_directory);
}

}  // namespace

// Stores a new buffer instead of changing the old one, so hard links and open files of a replaced
// name keep the earlier content.
void MemoryFileSystem::Put(const std::filesystem::path& path, Bytes bytes) {
    files_[path] = std::make_shared<Bytes>(std::move(bytes));
}

// The pointer is borrowed: it holds only while some name or open file still owns the content.
const MemoryFileSystem::Bytes* MemoryFileSystem::Find(const std::filesystem::path& path) const {
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : found->second.get();
}

// Never replaces a file, and leaves `file` untouched when the name is taken. The second path is
// ignored, as no access rights are kept here.
std::error_code MemoryFileSystem::CreateNew(const std::filesystem::path& path,
                                            const std::filesystem::path&,
                                            std::unique_ptr<WritableFile>& file) {
    if (files_.contains(path)) {
        return std::make_error_code(std::errc::file_exists);
    }
    auto content = std::make_shared<Bytes>();
    // The name exists from here on, with empty content, before anything is written.
    files_.emplace(path, content);
    file = std::make_unique<MemoryFile>(std::move(content));
    return {};
}

// Reads at most `limit` bytes from the start and reports no error for a cut: a limit of 10 on a
// file of 25 bytes gives the first 10. A missing file leaves `bytes` unchanged.
std::error_code MemoryFileSystem::ReadFile(const std::filesystem::path& path, std::size_t limit,
                                           Bytes& bytes) {
    const Bytes* content = Find(path);
    if (content == nullptr) {
        return Missing();
    }
    const std::size_t size = std::min(limit, content->size());
    bytes.assign(content->begin(), content->begin() + static_cast<std::ptrdiff_t>(size));
    return {};
}

std::error_code MemoryFileSystem::HardLink(const std::filesystem::path& existing,
                                           const std::filesystem::path& link) {
    const auto found = files_.find(existing);
    if (found == files_.end()) {
        return Missing();
    }
    if (files_.contains(link)) {
        return std::make_error_code(std::errc::file_exists);
    }
    // Both names now own the same buffer, so later writes show under both.
    files_.emplace(link, found->second);
    return {};
}

// Replaces an existing target, unlike CreateNew and HardLink. Renaming a file to its own name
// succeeds, but only if the file exists.
std::error_code MemoryFileSystem::Rename(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
    const auto found = files_.find(from);
    if (found == files_.end()) {
        return Missing();
    }
    if (from == to) {
        return {};
    }
    // Keeps the content alive, since erasing the entry destroys the map's pointer to it.
    std::shared_ptr<Bytes> content = found->second;
    files_.erase(found);
    files_[to] = std::move(content);
    return {};
}

// Drops the name only; the content lives on under its other links.
std::error_code MemoryFileSystem::Remove(const std::filesystem::path& path) {
    return files_.erase(path) == 0 ? Missing() : std::error_code();
}

// Succeeds for any path, because names are in the map as soon as they are made.
std::error_code MemoryFileSystem::SyncFolder(const std::filesystem::path&) {
    return {};
}

}  // namespace valdorinka::fuzz
