// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileAccessError.h"

namespace valdorinka {

// A data file that can't be created, written, synced, renamed or read, or whose
// content ends in a piece shorter than a record. The message names what
// failed, the path and the reason: "<what>: <path>: <reason>"; the reason of a
// fault of the content rather than of the system has no code().
class DataFileError : public FileAccessError {
  public:
    using FileAccessError::FileAccessError;
};

}  // namespace valdorinka
