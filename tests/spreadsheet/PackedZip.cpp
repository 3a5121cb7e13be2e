// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackedZip.h"

#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace valdorinka::testing {
namespace {

// Builds a ZIP archive wholly in memory: PackZip has libzip write into a buffer source, then opens
// that same source again and copies the bytes out. Each failure surfaces as std::runtime_error,
// through Fail where libzip filled in a zip_error_t and directly elsewhere. The order matters,
// since the bytes exist only after zip_close has succeeded.
[[noreturn]] void Fail(const char* what, zip_error_t* error) {
    throw std::runtime_error(std::string(what) + ": " + zip_error_strerror(error));
}

}  // namespace

std::vector<unsigned char> PackZip(std::span<const ZipPart> parts, bool deflate) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (memory == nullptr) {
        Fail("zip_source_buffer_create", &error);
    }
    // Kept past zip_close, which writes the archive into it.
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(memory);
        Fail("zip_open_from_source", &error);
    }
    for (const ZipPart& part : parts) {
        // The last 0 leaves the buffer with the caller: libzip reads it during zip_close, so
        // `parts` must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, part.name.c_str(), source, 0);
        if (index < 0) {
            zip_source_free(source);  // still ours: the archive took nothing
        }
        // The test of the index comes first, so a -1 is never cast to an unsigned index.
        if (index < 0 ||
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
            zip_discard(archive);
            zip_source_free(memory);
            throw std::runtime_error("zip_file_add: " + part.name);
        }
    }
    // A failed zip_close leaves the archive open, which is why it is discarded here.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(memory);
        throw std::runtime_error("zip_close");
    }
    std::vector<unsigned char> bytes;
    zip_stat_t stat;
    // Where a step fails, `bytes` stays or becomes empty, and the check below throws.
    if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t read = zip_source_read(memory, bytes.data(), bytes.size());
        zip_source_close(memory);
        bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    }
    zip_source_free(memory);
    if (bytes.empty()) {
        throw std::runtime_error("the archive could not be read back");
    }
    return bytes;
}

}  // namespace valdorinka::testing
