// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the commands share: the opening of a data file as the window's Open
// does it, the report of a refusal, and the end of a report on `out`.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/Commands.h"
#include "cli/PasswordInput.h"
#include "datafile/FileState.h"
#include "datafile/Password.h"
#include "register/RegisterGrid.h"

namespace valdorinka {

// How a step of a command ended; when refused, the reason is already reported
// on the command's `err`.
enum class [[nodiscard]] StepOutcome{Done, Refused};

std::filesystem::path PathFromUtf8(const std::string& text);

// The reason of a refusal on the command's `err`: the text of the refusal, or
// what the password prompt could not do when the refusal has none.
void ReportRefusal(std::string_view refusal, const CommandContext& context);

// The password prompt of the data file's readers, answered by `passwords`.
PasswordPrompt AskingFrom(PasswordSource& passwords);

// Opens the data file as the window's Open does; `state` then names the file
// and says whether it is protected.
[[nodiscard]] StepOutcome OpenDataFile(const std::string& file, RegisterGrid& grid,
                                       CommandContext& context, FileState& state);
[[nodiscard]] StepOutcome OpenDataFile(const std::string& file, RegisterGrid& grid,
                                       CommandContext& context);

// OpenDataFile, then the completeness check: what the commands that read the
// computed columns of every holding begin with. Refused: the file did not
// open, or a row is incomplete ("Hiba a(z) N. sorban!" reported).
[[nodiscard]] StepOutcome OpenCompleteDataFile(const std::string& file, RegisterGrid& grid,
                                               CommandContext& context, FileState& state);
[[nodiscard]] StepOutcome OpenCompleteDataFile(const std::string& file, RegisterGrid& grid,
                                               CommandContext& context);

// The status of a command that has written its report on `out`: a report that
// could not be written all the same is a failure.
int Finished(CommandContext& context);

// A report in CSV, in the form of the export's CSV: the cell texts (";" between
// fields, amounts with digit groups) or, `plain`, the form for scripts (","
// and bare numbers).
char ReportSeparator(bool plain) noexcept;
std::string ReportAmount(std::int64_t forints, bool plain);

}  // namespace valdorinka
