// SPDX-License-Identifier: GPL-3.0-or-later
// What every FileSystem shares: the refusals of our own, the temporary names
// and the default operations. The system's own files are in PosixFileSystem.cpp
// and WindowsFileSystem.cpp, one of which is built.
#include "files/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "files/TemporaryNames.h"

namespace valdorinka {
namespace {

class FileErrorCategoryImpl : public std::error_category {
  public:
    const char* name() const noexcept override { return "valdorinka.file"; }
    std::string message(int value) const override {
        switch (static_cast<FileError>(value)) {
            case FileError::NotRegularFile:
                return "nem közönséges fájl";
            case FileError::LockedByAnotherProgram:
                return "";
            case FileError::UntrustedLink:
                return "más felhasználó szimbolikus linkje egy mindenki által írható közös "
                       "mappában";
        }
        return "ismeretlen hiba";
    }
};

// The temporary names: ".vdk-", 16 lower-case hexadecimal digits, ".tmp". The
// first 8 digits are random, the last 8 a check of them, so that a name of
// that form that someone else chose is almost never taken for one of ours.
constexpr std::string_view kTemporaryPrefix = ".vdk-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryDigits = 16;
constexpr std::size_t kRandomDigits = 8;
constexpr std::string_view kHexDigits = "0123456789abcdef";

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15u;

// Spreads the bits of `value` over the low 32 bits of the result.
std::uint32_t Mix(std::uint64_t value) {
    value ^= value >> 31;
    value *= 0xBF58476D1CE4E5B9u;
    value ^= value >> 29;
    return static_cast<std::uint32_t>(value);
}

std::uint32_t TemporaryNameCheck(std::uint32_t random) {
    return Mix((std::uint64_t{random} ^ 0x766B2D746D700000u) * kGolden);
}

// Enough tries to step past names that happen to exist.
constexpr int kTemporaryNameTries = 32;

}  // namespace

const std::error_category& FileErrorCategory() noexcept {
    static const FileErrorCategoryImpl category;
    return category;
}

std::error_code make_error_code(FileError error) noexcept {
    return {static_cast<int>(error), FileErrorCategory()};
}

std::filesystem::path TemporaryFileName(const std::filesystem::path& folder) {
    static std::atomic<std::uint64_t> counter{[] {
        std::random_device random;
        return std::uint64_t{random()} << 32 | random();
    }()};
    const std::uint32_t random = Mix(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (counter.fetch_add(1) * kGolden));
    const std::uint64_t digits = std::uint64_t{random} << 32 | TemporaryNameCheck(random);
    std::string name(kTemporaryPrefix);
    for (std::size_t i = kTemporaryDigits; i-- > 0;) {
        name += kHexDigits[(digits >> (4 * i)) & 0xF];
    }
    name += kTemporarySuffix;
    return folder / name;
}

bool IsTemporaryFileName(const std::filesystem::path& name) {
    // Compared in the system's own characters: a name in the folder need not
    // convert to anything else.
    using Char = std::filesystem::path::value_type;
    const std::filesystem::path::string_type text = name.filename().native();
    const std::size_t digitsEnd = kTemporaryPrefix.size() + kTemporaryDigits;
    if (text.size() != digitsEnd + kTemporarySuffix.size()) {
        return false;
    }
    const auto same = [&](std::size_t at, std::string_view expected) {
        return std::equal(expected.begin(), expected.end(),
                          text.begin() + static_cast<std::ptrdiff_t>(at),
                          [](char e, Char c) { return static_cast<Char>(e) == c; });
    };
    if (!same(0, kTemporaryPrefix) || !same(digitsEnd, kTemporarySuffix)) {
        return false;
    }
    std::uint64_t digits = 0;
    for (std::size_t at = kTemporaryPrefix.size(); at < digitsEnd; ++at) {
        const auto found = std::find_if(kHexDigits.begin(), kHexDigits.end(),
                                        [&](char d) { return static_cast<Char>(d) == text[at]; });
        if (found == kHexDigits.end()) {
            return false;
        }
        digits = digits << 4 | static_cast<std::uint64_t>(found - kHexDigits.begin());
    }
    static_assert(kTemporaryDigits == 2 * kRandomDigits);
    const auto random = static_cast<std::uint32_t>(digits >> 32);
    return static_cast<std::uint32_t>(digits) == TemporaryNameCheck(random);
}

std::error_code WritableFile::LinkAs(const std::filesystem::path&) {
    return std::make_error_code(std::errc::operation_not_supported);
}

std::error_code WritableFile::SetRights(std::filesystem::perms) {
    return {};
}

std::error_code FileSystem::ResolveTarget(const std::filesystem::path& path,
                                          std::filesystem::path& target) {
    target = path;
    return {};
}

std::error_code FileSystem::IsSameFile(const std::filesystem::path& a,
                                       const std::filesystem::path& b, bool& same) {
    std::error_code error;
    same = std::filesystem::equivalent(a, b, error);
    return error;
}

std::error_code FileSystem::CreateTemporary(const std::filesystem::path& folder,
                                            const std::filesystem::path& rightsFrom,
                                            std::unique_ptr<WritableFile>& file,
                                            std::filesystem::path& name) {
    return MakeUnderTemporaryName(
        folder,
        [&](const std::filesystem::path& candidate) {
            return CreateNew(candidate, rightsFrom, file);
        },
        name);
}

std::error_code FileSystem::GuardedHardLink(const std::filesystem::path& existing,
                                            const std::filesystem::path& link,
                                            std::unique_ptr<FileGuard>&) {
    return HardLink(existing, link);
}

std::error_code FileSystem::Identify(const std::filesystem::path&, FileIdentity&) {
    return std::make_error_code(std::errc::operation_not_supported);
}

std::error_code FileSystem::Stamp(const std::filesystem::path&, FileStamp&) {
    return std::make_error_code(std::errc::operation_not_supported);
}

void FileSystem::RemoveStaleTemporaries(const std::filesystem::path&,
                                        const std::filesystem::path&) {}

std::error_code MakeUnderTemporaryName(
    const std::filesystem::path& folder,
    const std::function<std::error_code(const std::filesystem::path& candidate)>& make,
    std::filesystem::path& name) {
    std::error_code error;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::filesystem::path candidate = TemporaryFileName(folder);
        error = make(candidate);
        if (!error) {
            name = std::move(candidate);
            return {};
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return error;
}

std::vector<std::filesystem::path> TemporaryNamesIn(const std::filesystem::path& folder,
                                                    const std::filesystem::path& target) {
    std::vector<std::filesystem::path> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder,
                                           error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path name = it->path().filename();
        if (IsTemporaryFileName(name) && name != target.filename()) {
            names.push_back(it->path());
        }
    }
    return names;
}

}  // namespace valdorinka
