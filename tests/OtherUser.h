// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running a piece of a test as a user without special rights: root may write
// any file, so a test of what a user may not write drops to the user nobody
// in a child process when it runs as root.

#ifndef _WIN32

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace valdorinka::testing {

inline constexpr unsigned kNobody = 65534;

// Runs `body` as a user without special rights and returns what it returns
// (by convention empty when all was as expected, else what was not), or why
// it could not run.
inline std::string RunWithoutPrivileges(const std::function<std::string()>& body) {
    if (::geteuid() != 0) {
        return body();
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no fork";
    }
    if (child == 0) {
        ::close(pipe[0]);
        std::string result;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            result = "could not become the user nobody";
        } else {
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("exception: ") + error.what();
            }
        }
        std::size_t done = 0;
        while (done < result.size()) {
            const ssize_t written = ::write(pipe[1], result.data() + done, result.size() - done);
            if (written <= 0) {
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child ended abnormally; " + result;
    }
    return result;
}

}  // namespace valdorinka::testing

#endif
