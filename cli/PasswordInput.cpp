// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PasswordInput.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace valdorinka {

std::optional<std::string> ReadPasswordLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line) && line.empty()) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

#ifdef _WIN32

// A console, not any character device: _isatty() is also true for NUL, which
// has no one to ask.
bool StdinIsTerminal() noexcept {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::optional<std::string> AskPasswordOnTerminal(std::string_view prompt) {
    std::cerr << prompt << std::flush;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console) {
        SetConsoleMode(input, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                                  ENABLE_PROCESSED_INPUT);
    }
    std::wstring typed;
    bool ended = false;
    for (;;) {
        wchar_t c = 0;
        DWORD got = 0;
        if (!ReadConsoleW(input, &c, 1, &got, nullptr) || got == 0 || c == 26 /* Ctrl+Z */) {
            ended = true;
            break;
        }
        if (c == L'\r') {
            continue;
        }
        if (c == L'\n') {
            break;
        }
        typed += c;
    }
    if (console) {
        SetConsoleMode(input, mode);
    }
    std::cerr << '\n' << std::flush;
    if (ended && typed.empty()) {
        return std::nullopt;
    }
    std::string utf8;
    if (!typed.empty()) {
        const int size = WideCharToMultiByte(
            CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), nullptr, 0, nullptr, nullptr);
        utf8.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), utf8.data(),
                            size, nullptr, nullptr);
    }
    return utf8;
}

#else

namespace {

// The terminal's settings before the echo was turned off, for the handler that
// puts them back when a signal ends the program in the middle of the prompt.
termios savedTerminal{};
volatile sig_atomic_t terminalChanged = 0;

extern "C" void RestoreTerminalAndDie(int signal) {
    if (terminalChanged) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

bool StdinIsTerminal() noexcept {
    return isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> AskPasswordOnTerminal(std::string_view prompt) {
    struct sigaction restore {};
    restore.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&restore.sa_mask);
    struct sigaction previous[std::size(kEndingSignals)]{};
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        sigaction(kEndingSignals[i], &restore, &previous[i]);
    }
    const bool changed = tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (changed) {
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;  // the Enter still moves to the next line
        terminalChanged = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    // The prompt comes only now: turning the echo off discards what was typed
    // before, so nothing typed after the prompt can be lost.
    std::cerr << prompt << std::flush;

    // Read byte by byte from the descriptor, so that nothing of what follows
    // the line stays in a buffer.
    std::string line;
    bool ended = false;
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ended = true;
            break;
        }
        if (c == '\n') {
            break;
        }
        line += c;
    }

    if (changed) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        terminalChanged = 0;
    }
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        sigaction(kEndingSignals[i], &previous[i], nullptr);
    }
    if (ended) {
        std::cerr << '\n' << std::flush;  // no Enter was echoed
        if (line.empty()) {
            return std::nullopt;
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

#endif

PasswordSource::PasswordSource(std::optional<std::string> fromStdin, TerminalPrompt terminal)
    : fromStdin_(std::move(fromStdin)), terminal_(std::move(terminal)) {}

std::optional<std::string> PasswordSource::Ask() {
    if (fromStdin_) {
        outcome_ = Outcome::Given;
        return fromStdin_;
    }
    if (!terminal_) {
        outcome_ = Outcome::NoWayToAsk;
        return std::nullopt;
    }
    std::optional<std::string> answer = terminal_();
    outcome_ = answer ? Outcome::Given : Outcome::Cancelled;
    return answer;
}

}  // namespace valdorinka
