// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include <algorithm>
#include <array>

#include "register/Utf8.h"

namespace valdorinka {
namespace {

// The parser finds only the commands listed here; a new one needs a row and a larger array size.
constexpr std::array<const CommandDefinition*, 7> kCommands = {
    &kExportCommand, &kImportCommand,  &kTotalsCommand,   &kScheduleCommand,
    &kValueCommand,  &kTaxYearCommand, &kCalendarCommand,
};

bool IsControl(char32_t code) noexcept {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Writes exactly two digits from the low eight bits, so 0x1B becomes "\x1b". Callers pass a single
// byte or a control code, which is at most 0x9F, so nothing is cut off.
void AppendEscape(std::string& text, unsigned value) {
    constexpr std::string_view kHex = "0123456789abcdef";
    text += "\\x";
    text += kHex[value >> 4 & 0xFu];
    text += kHex[value & 0xFu];
}

}  // namespace

std::span<const CommandDefinition* const> Commands() {
    return kCommands;
}

const CommandDefinition* FindCommand(std::string_view name) {
    const auto command = std::find_if(kCommands.begin(), kCommands.end(),
                                      [&](const CommandDefinition* c) { return c->name == name; });
    return command == kCommands.end() ? nullptr : *command;
}

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Sequence sequence = DecodeUtf8(text, at);
        // Length 0 marks a byte that starts no valid sequence. Moving on by one byte guarantees
        // progress and lets decoding resume at the next character.
        if (sequence.length == 0) {
            AppendEscape(shown, static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        // The decoded code is escaped, not its bytes: U+009B takes two bytes in UTF-8 but gives
        // one "\x9b".
        if (IsControl(sequence.code)) {
            AppendEscape(shown, static_cast<unsigned>(sequence.code));
        } else {
            shown.append(text.substr(at, sequence.length));
        }
        at += sequence.length;
    }
    return shown;
}

void ReportLine(std::ostream& err, std::string_view message) {
    // The LF is added after escaping, so line breaks inside the message show as "\x0a" and the
    // message stays on one line.
    err << EscapeControls(message) << '\n';
}

}  // namespace valdorinka
