// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/LockFile.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "files/AtomicReplace.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

// Compared as a whole line, number included, so a text that starts with "valdorinka-lock 2" counts
// as no lock.
constexpr std::string_view kFirstLine = "valdorinka-lock 1";
// A lock file is a few short lines; anything longer is not one.
constexpr std::size_t kReadLimit = 4096;
// The only test that can free a lock left by another computer, whose processes can't be looked up
// from here.
constexpr auto kStaleAge = std::chrono::hours(24);

#if defined(_WIN32)
// Converts in two passes, the first only to learn the size. Because the length is passed in, the
// result has no terminating zero of its own; a failed conversion gives an empty string.
std::string Utf8(const wchar_t* text, DWORD length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr,
                            nullptr);
    }
    return utf8;
}
#endif

// Falls back to "?" so that the lock's user line has a value even when the system names nobody.
std::string ThisUser() {
#if defined(_WIN32)
    wchar_t name[257] = {};
    DWORD length = 257;
    if (GetUserNameW(name, &length) && length > 0) {
        return Utf8(name, length - 1);  // the length counts the terminating zero
    }
#else
    // The account of the user id, which an environment variable can't change.
    if (const passwd* account = ::getpwuid(::geteuid()); account != nullptr && account->pw_name) {
        return account->pw_name;
    }
    if (const char* name = std::getenv("USER"); name != nullptr) {
        return name;
    }
#endif
    return "?";
}

// A line "key=value" of the text's lines, without its line end.
std::optional<std::string_view> Field(std::string_view line, std::string_view key) {
    // The size test comes first so that line[key.size()] exists. "user=" passes and gives an empty
    // value; "username=x" fails, as the character after the key isn't '='.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
        return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

// Accepts only a text that is a number to its last character: "12x", an empty text, a leading
// blank or a value beyond 64 bits all fail.
bool ReadNumber(std::string_view text, std::int64_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The inner += runs first, so "dir/a.dat" gives "dir/.a.dat.vdk-lock". A name without a folder
// gives a lock name without one.
fs::path LockFileName(const fs::path& dataFile) {
    fs::path name = dataFile.filename();
    return dataFile.parent_path() / (fs::path(".") += name += ".vdk-lock");
}

std::string ThisHost() {
#if defined(_WIN32)
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &length)) {
        return Utf8(name, length);
    }
#else
    char name[256] = {};
    // One byte less than the buffer is offered, so the zero it was filled with still ends a name
    // that was cut short.
    if (::gethostname(name, sizeof name - 1) == 0) {
        return name;
    }
#endif
    return "?";
}

LockHolder ThisProcessHolder(LockClock::time_point now) {
#if defined(_WIN32)
    const std::int64_t process = static_cast<std::int64_t>(GetCurrentProcessId());
#else
    const std::int64_t process = static_cast<std::int64_t>(::getpid());
#endif
    // Rounded down to whole seconds because the lock's text holds no finer time. Otherwise the
    // holder read back would differ from the one written, and HeldLock wouldn't know its own lock.
    return {ThisUser(), ThisHost(), process, std::chrono::floor<std::chrono::seconds>(now)};
}

// ParseLockText expects the lines in just this order, so the two have to change together.
std::string LockText(const LockHolder& holder) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(holder.since.time_since_epoch()).count();
    std::string text(kFirstLine);
    text += "\nuser=" + holder.user + "\nhost=" + holder.host +
            "\nprocess=" + std::to_string(holder.process) + "\ntime=" + std::to_string(seconds) +
            "\n";
    return text;
}

std::optional<LockHolder> ParseLockText(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Allows for line ends of "\r\n", which would otherwise stay in the values and spoil the
        // numbers.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // A final line end adds no empty line, since the rest of the text is then empty and the
        // loop stops.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    // Lines after the fifth are ignored, so a text with more fields at its end is still read.
    if (lines.size() < 5 || lines[0] != kFirstLine) {
        return std::nullopt;
    }
    const auto user = Field(lines[1], "user");
    const auto host = Field(lines[2], "host");
    const auto process = Field(lines[3], "process");
    const auto time = Field(lines[4], "time");
    LockHolder holder;
    std::int64_t seconds = 0;
    if (!user || !host || !process || !time || !ReadNumber(*process, holder.process) ||
        !ReadNumber(*time, seconds)) {
        return std::nullopt;
    }
    holder.user = *user;
    holder.host = *host;
    holder.since = LockClock::time_point(std::chrono::seconds(seconds));
    return holder;
}

std::optional<LockHolder> ReadLock(const fs::path& dataFile, FileSystem& files) {
    std::vector<unsigned char> bytes;
    // A missing lock file and an unreadable one get the same answer: no holder.
    if (files.ReadFile(LockFileName(dataFile), kReadLimit, bytes)) {
        return std::nullopt;
    }
    return ParseLockText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool ProcessRuns(std::int64_t process) {
#if defined(_WIN32)
    if (process <= 0 || process > static_cast<std::int64_t>(MAXDWORD)) {
        return false;
    }
    const HANDLE handle =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr) {
        // A process of another user that may not be asked still runs.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD exitCode = 0;
    // The handle of an ended process can still be opened while someone holds it, so the exit code
    // decides.
    const bool runs = GetExitCodeProcess(handle, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(handle);
    return runs;
#else
    // 0 and negative ids would name process groups.
    if (process <= 0 || process > static_cast<std::int64_t>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    // Signal 0 delivers nothing and only checks that the process exists. EPERM means that it does,
    // but belongs to another user.
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
#endif
}

// Exactly 24 hours is not yet stale, and a time ahead of `now` gives a negative age, which isn't
// either.
bool IsStaleLock(const LockHolder& holder, LockClock::time_point now) {
    if (now - holder.since > kStaleAge) {
        return true;
    }
    // The process id means something only on the computer that gave it, so the host is compared
    // first and a lock of another host is judged by age alone.
    return holder.host == ThisHost() && !ProcessRuns(holder.process);
}

std::optional<LockHolder> LiveHolder(const fs::path& dataFile, LockClock::time_point now,
                                     FileSystem& files) {
    std::optional<LockHolder> holder = ReadLock(dataFile, files);
    if (holder && IsStaleLock(*holder, now)) {
        holder.reset();
    }
    return holder;
}

std::string HolderDescription(const LockHolder& holder) {
    const std::time_t since = LockClock::to_time_t(holder.since);
    std::tm local{};
#if defined(_WIN32)
    // The Windows function takes the result first and the time second, the reverse of localtime_r
    // below.
    localtime_s(&local, &since);
#else
    localtime_r(&since, &local);
#endif
    char time[32] = {};
    std::strftime(time, sizeof time, "%Y.%m.%d %H:%M", &local);
    return holder.user + " (" + holder.host + "), " + time + " óta";
}

std::string HeldFileMessage(const LockHolder& holder) {
    return "A fájl meg van nyitva a programban: " + HolderDescription(holder) + ".";
}

std::optional<LockHolder> HeldLock::Take(const fs::path& dataFile, LockClock::time_point now) {
    // Taking the same file again keeps the lock with its first time, but only while the file on
    // disk is still ours; a missing or changed one is taken anew.
    if (!file_.empty() && file_ == dataFile && ReadLock(file_, files_) == written_) {
        return std::nullopt;
    }
    // Must come before the look for other holders, which would otherwise find this object's own
    // lock, as its process is running. It also means that a refused Take leaves the earlier file
    // without a lock.
    Release();
    // The process isn't compared with this one, so a second HeldLock in the same program is
    // refused too.
    if (std::optional<LockHolder> other = LiveHolder(dataFile, now, files_)) {
        return other;
    }
    const LockHolder holder = ThisProcessHolder(now);
    const std::string text = LockText(holder);
    ReplaceOptions options;
    options.rights = fs::perms::owner_read | fs::perms::owner_write;
    // Advice only: where it can't be written the window goes on without it.
    if (!ReplaceFileAtomically(
            LockFileName(dataFile),
            std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), options,
            files_)) {
        // Set only after a successful write. Otherwise File() stays empty and Release has nothing
        // to remove, while the result is the same as for a lock that was taken.
        file_ = dataFile;
        written_ = holder;
    }
    return std::nullopt;
}

// Does nothing when no lock is held, so the destructor may follow an explicit call.
void HeldLock::Release() {
    if (file_.empty()) {
        return;
    }
    // A lock that another holder took over since (as a stale one) is theirs.
    if (ReadLock(file_, files_) == written_) {
        (void)files_.Remove(LockFileName(file_));
    }
    // Forgotten even when the lock file was left alone or couldn't be removed, so that Take can
    // start afresh.
    file_.clear();
    written_ = {};
}

}  // namespace valdorinka
