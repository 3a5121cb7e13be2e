#include "CliTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

extern char** environ;

namespace valdorinka::clitest {

TempFolder::TempFolder() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("valdorinka-cli-test-" + std::to_string(random()));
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
        signal(SIGPIPE, SIG_DFL);
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromOut[1], STDOUT_FILENO);
        dup2(fromErr[1], STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromOut[1]);
    close(fromErr[1]);

    RunResult result;
    std::size_t written = 0;
    int inFd = toChild[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    pollfd fds[3] = {{fromOut[0], POLLIN, 0}, {fromErr[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    int open = 2;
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
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

fs::path PlaceCli(const fs::path& folder) {
    const fs::path placed = folder / "valdorinka-cli";
    std::error_code error;
    fs::create_hard_link(VALDORINKA_CLI_EXECUTABLE, placed, error);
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
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteDataFile(const fs::path& path, const std::vector<Holding>& holdings,
                   const std::optional<std::string>& password) {
    RegisterGrid grid;
    for (std::size_t i = 0; i < holdings.size(); ++i) {
        valdorinka::testing::PutHolding(grid, static_cast<int>(i), holdings[i]);
    }
    FileState state;
    state.CurrentFileName = path;
    if (password) {
        state.PasswordSet = true;
        state.Password = *password;
    }
    if (SaveDataFile(state, grid, false, 2024)) {
        throw std::runtime_error("fixture refused: " + path.string());
    }
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace valdorinka::clitest
