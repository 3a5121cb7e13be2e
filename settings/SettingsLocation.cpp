// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsLocation.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "settings/Settings.h"

#ifdef _WIN32
#include <io.h>

#include <cwctype>
#include <string>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderName = "valdorinka";

// The variable's value when it is an absolute path; a relative one is ignored,
// as the XDG base directory rules ask of $XDG_CONFIG_HOME.
std::optional<fs::path> AbsoluteVariable(const SettingsPlaceFacts& facts, const char* name) {
    std::optional<fs::path> value = facts.variable(name);
    if (!value || value->empty() || !value->is_absolute()) {
        return std::nullopt;
    }
    return value;
}

bool SameName(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
    // Windows file names match without regard to case.
    const std::wstring& x = a.native();
    const std::wstring& y = b.native();
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::towlower(x[i]) != std::towlower(y[i])) {
            return false;
        }
    }
    return true;
#else
    return a == b;
#endif
}

// Whether `folder` is `top` or lies under it, by their names alone.
bool IsWithin(const fs::path& folder, const fs::path& top) {
    const fs::path a = folder.lexically_normal();
    const fs::path b = top.lexically_normal();
    auto i = a.begin();
    for (auto j = b.begin(); j != b.end(); ++j) {
        if (j->empty()) {
            continue;  // the empty last element of a path ending in a separator
        }
        if (i == a.end() || !SameName(*i, *j)) {
            return false;
        }
        ++i;
    }
    return true;
}

// The folder of the user's settings files of this program (ending in
// "valdorinka"); empty when the environment names none.
fs::path UserSettingsFolder(const SettingsPlaceFacts& facts) {
#ifdef _WIN32
    if (const std::optional<fs::path> appData = AbsoluteVariable(facts, "APPDATA")) {
        return *appData / kFolderName;
    }
#else
    if (const std::optional<fs::path> config = AbsoluteVariable(facts, "XDG_CONFIG_HOME")) {
        return *config / kFolderName;
    }
    if (const std::optional<fs::path> home = AbsoluteVariable(facts, "HOME")) {
        return *home / ".config" / kFolderName;
    }
#endif
    return {};
}

// Whether `folder` is one of the system's program folders or lies in one.
bool IsSystemProgramFolder(const fs::path& folder, const SettingsPlaceFacts& facts) {
#ifdef _WIN32
    constexpr std::array<const char*, 4> kSystemFolders = {"ProgramFiles", "ProgramFiles(x86)",
                                                           "ProgramW6432", "SystemRoot"};
    for (const char* name : kSystemFolders) {
        const std::optional<fs::path> top = AbsoluteVariable(facts, name);
        if (top && IsWithin(folder, *top)) {
            return true;
        }
    }
    return false;
#else
    (void)facts;
    constexpr std::array<std::string_view, 4> kSystemFolders = {"/usr", "/bin", "/sbin", "/opt"};
    for (const std::string_view top : kSystemFolders) {
        if (IsWithin(folder, fs::path(top))) {
            return true;
        }
    }
    return false;
#endif
}

}  // namespace

SettingsPlaceFacts SystemSettingsPlaceFacts() {
    SettingsPlaceFacts facts;
    facts.variable = [](const char* name) -> std::optional<fs::path> {
#ifdef _WIN32
        const std::wstring wideName(name, name + std::char_traits<char>::length(name));
        const wchar_t* value = ::_wgetenv(wideName.c_str());
#else
        const char* value = std::getenv(name);
#endif
        if (value == nullptr) {
            return std::nullopt;
        }
        return fs::path(value);
    };
    facts.canWrite = [](const fs::path& folder) {
#ifdef _WIN32
        return ::_waccess(folder.c_str(), 2) == 0;
#else
        // With the effective user's rights, as the write itself will have.
        return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
#endif
    };
    return facts;
}

fs::path SettingsPathForProgram(const fs::path& executablePath, const SettingsPlaceFacts& facts) {
    const fs::path beside = SettingsPathFor(executablePath);
    fs::path folder = executablePath.parent_path();
    std::error_code error;
    folder = fs::absolute(folder.empty() ? fs::path(".") : folder, error).lexically_normal();
    if (error) {
        return beside;
    }
    if (!IsSystemProgramFolder(folder, facts) && facts.canWrite(folder)) {
        return beside;
    }
    const fs::path userFolder = UserSettingsFolder(facts);
    if (userFolder.empty()) {
        return {};  // not the program's folder of the system: no settings file
    }
    return userFolder / beside.filename();
}

fs::path SettingsPathForProgram(const fs::path& executablePath) {
    return SettingsPathForProgram(executablePath, SystemSettingsPlaceFacts());
}

namespace {

void CreateFolderAndParents(const fs::path& folder) noexcept {
    std::error_code error;
    if (folder.empty() || fs::exists(folder, error) || folder == folder.parent_path()) {
        return;
    }
    CreateFolderAndParents(folder.parent_path());
#ifdef _WIN32
    fs::create_directory(folder, error);
#else
    ::mkdir(folder.c_str(), S_IRWXU);
#endif
}

}  // namespace

void CreateSettingsFolder(const fs::path& settingsPath) noexcept {
    CreateFolderAndParents(settingsPath.parent_path());
}

}  // namespace valdorinka
