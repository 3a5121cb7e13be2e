// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ZIP archives made in memory with libzip, for the workbook reader's tests
// and its fuzz target: a workbook built part by part, with the parts' names
// and texts as a test wants them.

#include <span>
#include <string>
#include <vector>

namespace valdorinka::testing {

struct ZipPart {
    std::string name;
    std::string bytes;
};

// The archive of `parts`, in their order: stored as they are, or deflated.
// Throws std::runtime_error where libzip can't make it.
std::vector<unsigned char> PackZip(std::span<const ZipPart> parts, bool deflate = false);

}  // namespace valdorinka::testing
