// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a core operation that may refuse ended: its kind, and the text that
// tells the user why it refused. The core shows nothing itself; the window
// shows the text, the command-line tool prints it.

#include <string>

namespace valdorinka {

template <typename Kind>
struct [[nodiscard]] Outcome {
    Kind kind{};
    // What to tell the user: why it refused, empty when a refusal has nothing
    // to say (a password prompt that the user cancelled); for an operation
    // that went through, empty, or what the user must still learn of it (a
    // save that kept no backup copy).
    std::string refusal;

    friend bool operator==(const Outcome& outcome, Kind other) noexcept {
        return outcome.kind == other;
    }
};

}  // namespace valdorinka
