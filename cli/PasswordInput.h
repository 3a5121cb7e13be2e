// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the password of a protected data file comes from: the first line of
// standard input (--password-stdin), or a prompt on the terminal with the echo
// turned off. It is never taken from the command line, and never printed.

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace valdorinka {

// The prompt, the label of the password dialog.
inline constexpr std::string_view kPasswordPrompt = "Jelszó megadása: ";

// One line of the stream without its line end (LF or CRLF); nullopt when the
// stream ends before anything was read.
std::optional<std::string> ReadPasswordLine(std::istream& in);

// True when standard input is a terminal.
bool StdinIsTerminal() noexcept;

// Shows the prompt on standard error and reads one line from the terminal on
// standard input without echoing it; nullopt when input ends (Ctrl+D, Ctrl+Z).
// The terminal's settings come back also when the program is interrupted.
std::optional<std::string> AskPasswordOnTerminal(std::string_view prompt);

class PasswordSource {
  public:
    using TerminalPrompt = std::function<std::optional<std::string>()>;

    enum class Outcome {
        NotAsked,
        Given,
        Cancelled,   // the prompt was answered with the end of input
        NoWayToAsk,  // no --password-stdin and no terminal
    };

    // `fromStdin`: the line read for --password-stdin, nullopt without the
    // option. `terminal`: empty when standard input is not a terminal.
    PasswordSource(std::optional<std::string> fromStdin, TerminalPrompt terminal);

    // What the data file's password prompt answers: the password, or nullopt
    // for "Mégse".
    std::optional<std::string> Ask();

    Outcome LastOutcome() const noexcept { return outcome_; }
    const std::optional<std::string>& FromStdin() const noexcept { return fromStdin_; }

  private:
    std::optional<std::string> fromStdin_;
    TerminalPrompt terminal_;
    Outcome outcome_ = Outcome::NotAsked;
};

}  // namespace valdorinka
