// SPDX-License-Identifier: GPL-3.0-or-later
// The password prompt on a real terminal: valdorinka-cli runs on a
// pseudo-terminal, and the test types at its prompt.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "CliTestSupport.h"

namespace valdorinka::clitest {
namespace {

// Runs the command-line program as the child of a pseudo-terminal, types at its password prompt,
// and checks what the terminal showed, whether echo is on again and how the program exited. Each
// case writes a protected data file, forks the child, waits for the prompt, sends its bytes and
// collects the reply in stages through ReadUntil. The order matters: the echo flag is read once
// the reply has had time to appear, and the child is reaped after its output has been drained.
constexpr const char* kPrompt = "Jelszó megadása: ";

// Reads what the terminal shows until `until` appears or the program closes
// it; gives up after five seconds.
bool ReadUntil(int master, std::string& shown, const std::string& until) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // All of shown is searched each time, so a text split over two reads is found and one already
    // there returns at once. An empty until never ends the loop here and reads on to the close.
    while (until.empty() || shown.find(until) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) {
            return until.empty();  // EIO: the program has closed the terminal
        }
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

struct TerminalCase {
    const char* name;
    std::string typed;  // at the prompt
    int exitCode;
    std::string shownAfterPrompt;  // part of what the terminal shows next
};

void PrintTo(const TerminalCase& c, std::ostream* os) {
    *os << c.name;
}

class CliTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(CliTerminal, AsksWithoutEchoAndGivesTheTerminalBack) {
    const TerminalCase& c = GetParam();
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "protected.dat",
                  {{"Kincstárjegy", "1" NB "000" NB "000", "3,66", "12", "2024.01.01"}}, "Ősz2024");

    int master = -1;
    // The child gets the terminal as its standard input, output and error. If chdir or execl fails
    // it leaves with 127, a code no case expects.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0) << "forkpty: " << std::strerror(errno);
    if (child == 0) {
        if (chdir(folder.path().c_str()) == 0) {
            execl(cli.c_str(), cli.c_str(), "export", "protected.dat", static_cast<char*>(nullptr));
        }
        _exit(127);
    }

    std::string shown;
    ASSERT_TRUE(ReadUntil(master, shown, kPrompt)) << shown;
    ASSERT_EQ(write(master, c.typed.data(), c.typed.size()), static_cast<ssize_t>(c.typed.size()));
    std::string after;
    // Once the password is read, the terminal must echo again.
    termios settings{};
    bool echoBack = false;
    ReadUntil(master, after, "\n");
    ReadUntil(master, after, c.shownAfterPrompt);
    if (tcgetattr(master, &settings) == 0) {
        echoBack = (settings.c_lflag & ECHO) != 0;
    }
    // The empty text drains the rest of the output until the child closes the terminal, before
    // waitpid blocks on its exit.
    ReadUntil(master, after, "");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(master);

    EXPECT_NE(after.find(c.shownAfterPrompt), std::string::npos) << after;
    EXPECT_EQ(after.find("Ősz2024"), std::string::npos) << "the password was echoed: " << after;
    EXPECT_EQ(after.find("ősz"), std::string::npos) << "the password was echoed: " << after;
    EXPECT_TRUE(echoBack);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
}

// The wrong password differs from the right one only in the case of its first letter. \x04 is
// Ctrl+D, which ends the input of a terminal in line mode when nothing has been typed on the line.
INSTANTIATE_TEST_SUITE_P(
    Prompt, CliTerminal,
    ::testing::Values(TerminalCase{"RightPassword", "Ősz2024\n", 0, "Kincstárjegy;1" NB "000"},
                      TerminalCase{"WrongPassword", "ősz2024\n", 1, "Hibás jelszó!"},
                      TerminalCase{"EndOfInput", "\x04", 1, "A jelszó megadása megszakadt."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace valdorinka::clitest
