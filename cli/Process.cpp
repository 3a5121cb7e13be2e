// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Process.h"

#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#endif

namespace valdorinka {

std::filesystem::path ExecutablePath(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code error;
#ifdef _WIN32
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            break;
        }
        if (length < buffer.size()) {
            return fs::path(std::wstring(buffer.data(), length));
        }
        buffer.resize(buffer.size() * 2);
    }
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1);
    if (_NSGetExecutablePath(buffer.data(), &size) == 0) {
        const fs::path path = fs::canonical(buffer.data(), error);
        if (!error) {
            return path;
        }
    }
#else
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        return path;
    }
#endif
    const fs::path fallback = fs::absolute(argv0 ? argv0 : "", error);
    return error ? fs::path(argv0 ? argv0 : "") : fallback;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> args;
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            const std::u8string text = std::filesystem::path(wide[i]).u8string();
            args.emplace_back(text.begin(), text.end());
        }
        LocalFree(wide);
        return args;
    }
#endif
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return args;
}

#ifdef _WIN32
namespace {

// Text for a console window, written as UTF-16: the console then shows every
// character whatever its code page, and the C runtime's translation of narrow
// text for the console (which assumes the locale's code page, not UTF-8) is
// left out.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending_ += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override { return WritePending() ? 0 : -1; }

  private:
    // The program flushes its streams only after whole texts, so what is
    // pending never ends inside a character.
    bool WritePending() {
        if (pending_.empty()) {
            return true;
        }
        const int size = static_cast<int>(pending_.size());
        const int wideLength = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, wide.data(), wideLength);
        pending_.clear();
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (done + chunk < wide.size() && IS_HIGH_SURROGATE(wide[done + chunk - 1])) {
                --chunk;  // a surrogate pair stays in one write
            }
            if (!WriteConsoleW(console_, wide.data() + done, chunk, &written, nullptr) ||
                written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }

    HANDLE console_;
    std::string pending_;
};

// `stream` writes to the console through a ConsoleBuffer when `handle` is one.
void WriteToConsoleAsUtf16(std::ostream& stream, DWORD handle) {
    const HANDLE console = GetStdHandle(handle);
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode)) {
        // Never freed: the streams are flushed at exit, after static objects are gone.
        stream.rdbuf(new ConsoleBuffer(console));
    }
}

}  // namespace
#endif

void PrepareStandardStreams() {
#ifdef _WIN32
    WriteToConsoleAsUtf16(std::cout, STD_OUTPUT_HANDLE);
    WriteToConsoleAsUtf16(std::cerr, STD_ERROR_HANDLE);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace valdorinka
