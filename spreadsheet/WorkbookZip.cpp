// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/WorkbookZip.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>

#include "spreadsheet/SpreadsheetError.h"

namespace valdorinka {
namespace {

// Opens a ZIP archive held in memory with libzip and unpacks single parts of it into strings. The
// constructor wraps the bytes in a libzip source and keeps the open archive until the destructor.
// Read adds up what it has unpacked in unpacked_, so the limit holds for the parts together, and a
// part read twice counts twice. Errors of libzip become messages for the user, but a lack of
// memory is thrown as std::bad_alloc.
constexpr std::string_view kNoArchive =
    "A munkafüzet sérült: a ZIP-tárolója nem olvasható (a fájl csonka vagy sérült)!";
constexpr std::string_view kTooLarge =
    "A munkafüzet túl nagy: a részei kibontva több mint 64 MiB-ot tennének ki!";

std::string PartFailure(std::string_view part, int zipError) {
    const std::string named = "„" + std::string(part) + "” része";
    switch (zipError) {
        case ZIP_ER_MEMORY:
            // Thrown from here, this replaces the SpreadsheetError that the caller was about to
            // build from the returned text.
            throw std::bad_alloc();
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP:
            return "A munkafüzet " + named +
                   " titkosított: mentse a munkafüzetet jelszó nélkül, és úgy importálja!";
        case ZIP_ER_COMPNOTSUPP:
            return "A munkafüzet " + named +
                   " ismeretlen módon tömörített: mentse a munkafüzetet újra .xlsx vagy .ods "
                   "formában!";
        default:
            return "A munkafüzet sérült: a(z) " + named + " nem bontható ki!";
    }
}

struct FileCloser {
    void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};

}  // namespace

ZipArchive::ZipArchive(std::span<const unsigned char> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which stays the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw std::bad_alloc();
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (archive_ == nullptr) {
        // Only a successful open hands the source over to the archive. After a failed one it must
        // be freed here, as the destructor doesn't run for a constructor that throws.
        zip_source_free(source);
        if (code == ZIP_ER_MEMORY) {
            throw std::bad_alloc();
        }
        throw SpreadsheetError(std::string(kNoArchive));
    }
}

ZipArchive::~ZipArchive() {
    // Closes without writing anything back, and frees the source with the archive.
    zip_discard(archive_);
}

bool ZipArchive::Has(std::string_view name) const {
    return zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_NOCASE) >= 0;
}

std::optional<std::string> ZipArchive::Read(std::string_view name) {
    const zip_int64_t index = zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
        return std::nullopt;
    }
    // Can't wrap around: unpacked_ grows only by parts that were checked against what was left.
    const std::size_t left = kMaxUnpackedBytes - unpacked_;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Refuses by the claimed size before anything is unpacked. A part of exactly `left` bytes
    // still passes.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > left) {
        throw SpreadsheetError(std::string(kTooLarge));
    }
    const std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        throw SpreadsheetError(PartFailure(name, zip_error_code_zip(zip_get_error(archive_))));
    }
    // The size that the archive claims is only a first guess: the reading
    // stops where the limit is passed, whatever was claimed.
    constexpr std::size_t kChunk = 64 * 1024;
    // 64 chunks of 64 KiB are 4 MiB: a false claim can't reserve more than that up front.
    constexpr std::size_t kMostReserved = 64 * kChunk;
    std::string part;
    if ((stat.valid & ZIP_STAT_SIZE) != 0) {
        part.reserve(std::min(static_cast<std::size_t>(stat.size), kMostReserved));
    }
    for (;;) {
        const std::size_t at = part.size();
        // Makes room for a whole chunk, then cuts back to the bytes that came. If the reads fill
        // their chunks, a part of 100000 bytes takes 65536, then 34464, and the next read returns
        // 0 and ends the loop.
        part.resize(at + kChunk);
        const zip_int64_t read = zip_fread(file.get(), part.data() + at, kChunk);
        if (read < 0) {
            throw SpreadsheetError(
                PartFailure(name, zip_error_code_zip(zip_file_get_error(file.get()))));
        }
        part.resize(at + static_cast<std::size_t>(read));
        // Checked after each read, so the text passes the limit by one chunk at most.
        if (part.size() > left) {
            throw SpreadsheetError(std::string(kTooLarge));
        }
        if (read == 0) {
            break;
        }
    }
    unpacked_ += part.size();
    return part;
}

}  // namespace valdorinka
