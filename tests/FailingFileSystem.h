// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file system for fault tests: the system's files, with every operation
// logged as a step, one of which can be made to fail or to stop the program.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "files/FileSystem.h"

namespace valdorinka::testing {

// The system's files, with every operation logged as a step. One chosen step
// fails with a chosen error and has no effect; with `kill`, that step and
// every later one fail without effect, as when the program dies there.
class FailingFileSystem : public FileSystem {
  public:
    std::vector<std::string> steps;
    int failAt = -1;
    int error = EIO;
    bool kill = false;
    bool linksUnsupported = false;
    // Temporary files are created under a name, as where the system has no
    // unnamed files.
    bool unnamedUnsupported = false;
    // Runs as the step of this index begins, before the step itself: another
    // program at work on the files at that moment.
    int interfereAt = -1;
    std::function<void()> interfere;

    std::error_code Step(const char* name) {
        const int index = static_cast<int>(steps.size());
        steps.emplace_back(name);
        if (index == interfereAt && interfere) {
            interfere();
        }
        if (failAt >= 0 && (index == failAt || (kill && index > failAt))) {
            return {error, std::generic_category()};
        }
        return {};
    }

    std::error_code CreateNew(const std::filesystem::path& path,
                              const std::filesystem::path& rightsFrom,
                              std::unique_ptr<WritableFile>& file) override {
        if (auto failed = Step("create")) {
            return failed;
        }
        std::unique_ptr<WritableFile> real;
        const std::error_code result = SystemFileSystem().CreateNew(path, rightsFrom, real);
        if (!result) {
            file = std::make_unique<File>(*this, std::move(real));
        }
        return result;
    }
    std::error_code CreateTemporary(const std::filesystem::path& folder,
                                    const std::filesystem::path& rightsFrom,
                                    std::unique_ptr<WritableFile>& file,
                                    std::filesystem::path& name) override {
        if (unnamedUnsupported) {
            return FileSystem::CreateTemporary(folder, rightsFrom, file, name);  // CreateNew
        }
        if (auto failed = Step("create")) {
            return failed;
        }
        std::unique_ptr<WritableFile> real;
        const std::error_code result =
            SystemFileSystem().CreateTemporary(folder, rightsFrom, real, name);
        if (!result) {
            file = std::make_unique<File>(*this, std::move(real));
        }
        return result;
    }
    std::error_code ReadFile(const std::filesystem::path& path, std::size_t limit,
                             std::vector<unsigned char>& bytes) override {
        if (auto failed = Step("read")) {
            return failed;
        }
        return SystemFileSystem().ReadFile(path, limit, bytes);
    }
    std::error_code HardLink(const std::filesystem::path& existing,
                             const std::filesystem::path& link) override {
        std::unique_ptr<FileGuard> unused;
        return GuardedHardLink(existing, link, unused);
    }
    std::error_code GuardedHardLink(const std::filesystem::path& existing,
                                    const std::filesystem::path& link,
                                    std::unique_ptr<FileGuard>& guard) override {
        if (auto failed = Step("link")) {
            return failed;
        }
        if (linksUnsupported) {
            return std::make_error_code(std::errc::operation_not_permitted);
        }
        return SystemFileSystem().GuardedHardLink(existing, link, guard);
    }
    std::error_code Rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override {
        if (auto failed = Step("rename")) {
            return failed;
        }
        return SystemFileSystem().Rename(from, to);
    }
    std::error_code Identify(const std::filesystem::path& path, FileIdentity& identity) override {
        if (auto failed = Step("identify")) {
            return failed;
        }
        return SystemFileSystem().Identify(path, identity);
    }
    std::error_code Stamp(const std::filesystem::path& path, FileStamp& stamp) override {
        if (auto failed = Step("stamp")) {
            return failed;
        }
        return SystemFileSystem().Stamp(path, stamp);
    }
    std::error_code Remove(const std::filesystem::path& path) override {
        if (auto failed = Step("remove")) {
            return failed;
        }
        return SystemFileSystem().Remove(path);
    }
    std::error_code SyncFolder(const std::filesystem::path& folder) override {
        if (auto failed = Step("sync folder")) {
            return failed;
        }
        return SystemFileSystem().SyncFolder(folder);
    }
    std::error_code ResolveTarget(const std::filesystem::path& path,
                                  std::filesystem::path& target) override {
        if (auto failed = Step("resolve")) {
            return failed;
        }
        return SystemFileSystem().ResolveTarget(path, target);
    }
    // A failed clean-up removes nothing.
    void RemoveStaleTemporaries(const std::filesystem::path& folder,
                                const std::filesystem::path& target) override {
        if (!Step("clean up")) {
            SystemFileSystem().RemoveStaleTemporaries(folder, target);
        }
    }

  private:
    class File : public WritableFile {
      public:
        File(FailingFileSystem& owner, std::unique_ptr<WritableFile> real)
            : owner_(owner), real_(std::move(real)) {}
        std::error_code Write(std::span<const unsigned char> bytes) override {
            if (auto failed = owner_.Step("write")) {
                // A failing write may still have put part of the bytes out.
                static_cast<void>(real_->Write(bytes.first(bytes.size() / 2)));
                static_cast<void>(real_->Flush());
                return failed;
            }
            return real_->Write(bytes);
        }
        std::error_code Flush() override { return Pass("flush", &WritableFile::Flush); }
        std::error_code Sync() override { return Pass("sync", &WritableFile::Sync); }
        std::error_code Close() override { return Pass("close", &WritableFile::Close); }
        std::error_code LinkAs(const std::filesystem::path& name) override {
            if (auto failed = owner_.Step("name")) {
                return failed;
            }
            return real_->LinkAs(name);
        }
        std::error_code SetRights(std::filesystem::perms rights) override {
            if (auto failed = owner_.Step("rights")) {
                return failed;
            }
            return real_->SetRights(rights);
        }

      private:
        std::error_code Pass(const char* step, std::error_code (WritableFile::*call)()) {
            if (auto failed = owner_.Step(step)) {
                return failed;
            }
            return (real_.get()->*call)();
        }
        FailingFileSystem& owner_;
        std::unique_ptr<WritableFile> real_;
    };
};

// Whether the system makes temporary files without a name in `folder` (then a
// save names them in a step of its own).
inline bool SystemMakesUnnamedTemporaries(const std::filesystem::path& folder) {
    std::unique_ptr<WritableFile> file;
    std::filesystem::path name;
    if (SystemFileSystem().CreateTemporary(folder, {}, file, name)) {
        return false;
    }
    const bool unnamed = name.empty();
    file.reset();
    if (!unnamed) {
        static_cast<void>(SystemFileSystem().Remove(name));
    }
    return unnamed;
}

}  // namespace valdorinka::testing
