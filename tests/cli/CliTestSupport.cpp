// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliTestSupport.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives the command-line tests their surroundings: a temporary folder that cleans up after itself,
// a placed copy of the program, fixture files, and a way to run a program and capture its output,
// errors and exit code. RunProgram exists once for Windows and once for POSIX systems, and both
// follow the same path: make three pipes, merge the environment, start the child, close the
// child's pipe ends in the parent, feed the input while draining both outputs, then collect the
// exit code. Serving all the pipes at once keeps parent and child from blocking each other on a
// full pipe. Helpers report failure by throwing.
extern char** environ;
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "datafile/DataFile.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"

namespace valdorinka::clitest {

TempFolder::TempFolder() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("valdorinka-cli-test-" + std::to_string(random()));
        // create_directory returns false when the name is already taken, which leads to another
        // random number; other failures throw at once. So the folder is always newly made by this
        // object, and the destructor may delete it whole.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken the write permission away.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

#ifdef _WIN32

namespace {

// Reads GetLastError itself, so it must directly follow the call that failed, with no other
// Windows call between them.
void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": Windows error " +
                                 std::to_string(GetLastError()));
    }
}

std::wstring Widen(const std::string& text) {
    // Going through char8_t makes fs::path read the bytes as UTF-8 rather than in the system's
    // code page.
    const std::u8string utf8(text.begin(), text.end());
    return fs::path(utf8).wstring();
}

// One argument as the program's CommandLineToArgvW gives it back: quoted when
// it is empty or holds blanks or quotes, with the backslashes before a quote
// (and before the closing quote) doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote,
        // one backslash becomes 2 * 1 + 1 = 3: two that stand for the original and one that
        // escapes the quote. Before an ordinary character the count stays as it was.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

// Reads the pipe until the other end is closed.
void ReadAll(HANDLE pipe, std::string& text) {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
}

// The standard error of a program is a text stream on Windows, whose line
// ends are CRLF; the tests compare it with LF.
void UnixLineEnds(std::string& text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only when an LF follows, so a lone CR stays: the four characters a, CR, LF, b
        // become three. Writing in place works because kept never passes i.
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') {
            text[kept++] = text[i];
        }
    }
    text.resize(kept);
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const fs::path& folder,
                     const std::string& input, const std::vector<std::string>& environment) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr;
    HANDLE outRead = nullptr, outWrite = nullptr;
    HANDLE errRead = nullptr, errWrite = nullptr;
    Check(CreatePipe(&inRead, &inWrite, &inherited, 0) &&
              CreatePipe(&outRead, &outWrite, &inherited, 0) &&
              CreatePipe(&errRead, &errWrite, &inherited, 0),
          "CreatePipe");
    // Only the child's ends are inherited.
    for (HANDLE own : {inWrite, outRead, errRead}) {
        // If the child inherited inWrite, it would itself hold its input open and never see the
        // end of it.
        SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
    }

    // The test's environment, with the given variables in place of their
    // namesakes (names without regard to case, as Windows compares them).
    std::wstring block;
    std::vector<std::wstring> given;
    for (const std::string& entry : environment) {
        given.push_back(Widen(entry));
    }
    const auto nameOf = [](const std::wstring& entry) {
        // The search for the equals sign starts at 1 because Windows keeps entries for the current
        // folder of each drive whose names begin with one, such as =C:.
        std::wstring name = entry.substr(0, entry.find(L'=', 1));
        for (wchar_t& c : name) {
            c = static_cast<wchar_t>(towupper(c));
        }
        return name;
    };
    wchar_t* const strings = GetEnvironmentStringsW();
    for (const wchar_t* e = strings; *e != L'\0'; e += wcslen(e) + 1) {
        const std::wstring entry(e);
        bool replaced = false;
        for (const std::wstring& g : given) {
            replaced = replaced || nameOf(g) == nameOf(entry);
        }
        if (!replaced) {
            block += entry + L'\0';
        }
    }
    FreeEnvironmentStringsW(strings);
    for (const std::wstring& g : given) {
        block += g + L'\0';
    }
    // An environment block ends with an empty string, so this second null follows the one that
    // closes the last entry.
    block += L'\0';

    std::wstring commandLine;
    for (const std::string& arg : argv) {
        commandLine += (commandLine.empty() ? L"" : L" ") + QuotedArgument(Widen(arg));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const std::wstring currentFolder = folder.wstring();
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                                        currentFolder.c_str(), &startup, &process);
    // Saved at once because the CloseHandle calls below may overwrite it; it is put back before
    // Check reads it.
    const DWORD startError = GetLastError();
    // The parent must let go of the child's ends, or the pipes would stay open after the child
    // exits and the reading threads would never finish.
    for (HANDLE childs : {inRead, outWrite, errWrite}) {
        CloseHandle(childs);
    }
    if (!started) {
        for (HANDLE own : {inWrite, outRead, errRead}) {
            CloseHandle(own);
        }
        SetLastError(startError);
        Check(false, "CreateProcess");
    }

    RunResult result;
    // Two threads drain the outputs while this one writes the input, so a child that fills one
    // pipe before reading on cannot stall the run. Both write into result and are joined before it
    // is used.
    std::thread errReader(ReadAll, errRead, std::ref(result.err));
    std::thread outReader(ReadAll, outRead, std::ref(result.out));
    std::size_t written = 0;
    while (written < input.size()) {
        DWORD put = 0;
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(input.size() - written, 65536));
        if (!WriteFile(inWrite, input.data() + written, chunk, &put, nullptr)) {
            break;  // the program no longer reads
        }
        written += put;
    }
    // Closing the pipe tells the child that its input has ended. It has to come before the joins,
    // since a child that reads to the end would otherwise keep its outputs open.
    CloseHandle(inWrite);
    outReader.join();
    errReader.join();
    CloseHandle(outRead);
    CloseHandle(errRead);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    result.exitCode = static_cast<int>(exitCode);
    UnixLineEnds(result.err);
    return result;
}

#else

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const fs::path& folder,
                     const std::string& input, const std::vector<std::string>& environment) {
    int toChild[2];
    int fromOut[2];
    int fromErr[2];
    // O_CLOEXEC closes the original descriptors when the program is executed, so the child does
    // not keep the write end of its own input open. The copies made by dup2 do not carry the flag
    // and survive.
    Check(pipe2(toChild, O_CLOEXEC) == 0 && pipe2(fromOut, O_CLOEXEC) == 0 &&
              pipe2(fromErr, O_CLOEXEC) == 0,
          "pipe");

    // A program that stops reading its input must not end the test.
    signal(SIGPIPE, SIG_IGN);

    // The test's environment, with the given variables in place of their namesakes.
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& given : environment) {
            replaced = replaced || given.substr(0, given.find('=')) == name;
        }
        if (!replaced) {
            envText.emplace_back(entry);
        }
    }
    envText.insert(envText.end(), environment.begin(), environment.end());
    // The pointers refer to the characters inside envText, which must not change from here on.
    // Both arrays are built before fork, leaving the child little to do before it executes the
    // program.
    std::vector<char*> envp;
    for (std::string& e : envText) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) {
        argp.push_back(a.data());
    }
    argp.push_back(nullptr);

    const pid_t child = fork();
    Check(child >= 0, "fork");
    if (child == 0) {
        // An ignored signal stays ignored across exec, so the default is restored for the program
        // under test.
        signal(SIGPIPE, SIG_DFL);
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromOut[1], STDOUT_FILENO);
        dup2(fromErr[1], STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        // A name without a slash is looked up in the PATH of the test process, not in the one
        // passed through envp. A failure here shows up as exit code 127, and a failed chdir as
        // 126.
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromOut[1]);
    close(fromErr[1]);

    RunResult result;
    std::size_t written = 0;
    int inFd = toChild[1];
    // With nothing to send, the input is closed at once so that the child reads end of file. poll
    // skips entries whose descriptor is negative, which is how finished pipes are taken out of the
    // set below.
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    pollfd fds[3] = {{fromOut[0], POLLIN, 0}, {fromErr[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    int open = 2;
    // Counts the two outputs still open; the loop ends when both have closed and the input is sent
    // or given up.
    while (open > 0 || fds[2].fd >= 0) {
        if (poll(fds, 3, -1) < 0) {
            Check(errno == EINTR, "poll");
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                char buffer[65536];
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    (i == 0 ? result.out : result.err)
                        .append(buffer, static_cast<std::size_t>(got));
                } else if (got == 0 || errno != EINTR) {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t put = write(fds[2].fd, input.data() + written, input.size() - written);
            if (put > 0) {
                written += static_cast<std::size_t>(put);
            }
            if (put < 0 || written == input.size()) {
                close(fds[2].fd);  // also when the program no longer reads
                fds[2].fd = -1;
            }
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        Check(errno == EINTR, "waitpid");
    }
    // Only one of exitCode and signal is set; the other keeps its initial value.
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

#endif

fs::path PlaceCli(const fs::path& folder) {
    const fs::path placed = folder / fs::path(VALDORINKA_CLI_EXECUTABLE).filename();
    std::error_code error;
    fs::create_hard_link(VALDORINKA_CLI_EXECUTABLE, placed, error);
    // A hard link cannot cross file systems, so a copy is the fallback. copy_file throws if the
    // name already exists in the folder.
    if (error) {
        fs::copy_file(VALDORINKA_CLI_EXECUTABLE, placed);
    }
    return placed;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing brings out write errors before the destructor would swallow them, and a file that
    // could not be opened fails here too.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteDataFile(const fs::path& path, const std::vector<Holding>& holdings,
                   const std::optional<std::string>& password) {
    RegisterGrid grid;
    valdorinka::testing::PutHoldings(grid, holdings);
    FileState state;
    state.CurrentFileName = path;
    // An empty password still counts as set; only a missing one leaves the state without a
    // password.
    if (password) {
        state.PasswordSet = true;
        state.Password = *password;
    }
    if (SaveDataFile(state, grid, false, 2024) == SaveOutcome::Refused) {
        throw std::runtime_error("fixture refused: " + path.string());
    }
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH is treated as empty, so nothing is found. Empty entries are skipped, although
    // POSIX lookup takes them as the current folder.
    std::istringstream folders(path ? path : "");
    std::string folder;
#ifdef _WIN32
    while (std::getline(folders, folder, ';')) {
        std::error_code ignored;
        if (!folder.empty() &&
            (fs::is_regular_file(fs::path(folder) / program, ignored) ||
             fs::is_regular_file(fs::path(folder) / (program + ".exe"), ignored))) {
            return true;
        }
    }
#else
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
#endif
    return false;
}

}  // namespace valdorinka::clitest
