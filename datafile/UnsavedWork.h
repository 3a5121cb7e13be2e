// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Unsaved work: while a window's register differs from its file (or, without
// a file, holds any text), the window keeps its state in a record file of its
// own in the state folder, so that a quit, a crash, a kill, or a New or an
// Open over it loses nothing.
//
// The folder (for the user alone, 0700) holds for each record:
//   <id>.vdkw   a window's record, replaced atomically at every write (0600);
//   <id>.live   the marker that its window holds while it runs (LiveMarker);
//   <id>.vdkk   kept work: a record that was offered at a start, or that a
//               New, an Open or an import replaced in its window; it is only
//               listed ("Nem mentett munkák...") and removed after 30 days.
// A .vdkw whose marker no one holds is an orphan: its window has gone, and
// the next start offers it once, after which it is kept work.
//
// A record holds the cells and the archive, the file's name, the Save and
// password state, the file's version as the window knew it, and the time. A protected
// register's record is protected as its data file is: the check bytes of the
// password's keystream, then the cells XORed with the next draws, so that no
// holding's name stands in the clear on disk. The file name, the time and the
// number of holdings stay readable, for the listing. A checksum over the whole
// record tells a damaged record from a wrong password.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "datafile/FileState.h"
#include "datafile/Password.h"
#include "files/FileSystem.h"
#include "files/LiveMarker.h"
#include "register/Register.h"

namespace valdorinka {

using WorkClock = std::chrono::system_clock;

// What a window keeps of its register.
struct UnsavedState {
    Register cells;                         // columns 1 to 14 of every row
    Archive archive;                        // the holdings taken out of the grid
    std::filesystem::path currentFileName;  // empty: "Névtelen"
    bool saveEnabled = false;               // Save enabled (the caption names the file)
    bool passwordSet = false;               // to be saved protected
    std::optional<KnownFile> known;         // the file as the window last read or wrote it
    WorkClock::time_point time;             // when the state was kept, whole seconds
#if defined(VALDORINKA_HAVE_SODIUM)
    // For a protected register of our own file form: the key its file is
    // sealed under, which seals the record too (its parameters and check
    // stand in the record, so the password opens it). Unset: the record is
    // scrambled as a data file is.
    std::shared_ptr<const HeldKey> seal;
#endif
    friend bool operator==(const UnsavedState&, const UnsavedState&) = default;
};

// The rows of `cells` that hold a holding: any text in columns 1 to 5.
int HoldingCount(const Register& cells);

// What a record may hold: a cell's text, a file name, and the whole record.
// The register's texts are far shorter; the limits keep a reader from
// taking a damaged length for a huge allocation.
inline constexpr std::size_t kMaxUnsavedCellSize = 4096;
inline constexpr std::size_t kMaxUnsavedPathSize = 32768;
inline constexpr std::size_t kMaxUnsavedRecordSize = std::size_t{16} << 20;

// The record's bytes (docs/file-format.md, "Unsaved work records"); the time
// is taken in whole seconds. `password` (as typed) protects it where
// state.passwordSet; it is not stored. Throws std::length_error where a
// text is over its limit above.
std::vector<unsigned char> UnsavedRecordBytes(const UnsavedState& state, std::string_view password);

// What a listing shows of a record, read without the password.
struct UnsavedSummary {
    std::filesystem::path currentFileName;
    bool passwordSet = false;
    WorkClock::time_point time;
    int holdings = 0;
};
// Nothing for bytes that are no whole, undamaged record.
std::optional<UnsavedSummary> ReadUnsavedSummary(std::span<const unsigned char> bytes);

enum class UnsavedRead {
    Read,           // `state` (and `password` for a protected record) set
    Damaged,        // not a whole, undamaged record
    WrongPassword,  // the check bytes do not match the password entered
    Cancelled,      // the password prompt was cancelled
};
// Reads a whole record; a protected one asks `askPassword` once and, when it
// matches, sets `password` to the entry.
UnsavedRead ReadUnsavedRecord(std::span<const unsigned char> bytes,
                              const PasswordPrompt& askPassword, UnsavedState& state,
                              std::string& password);

// One record of the folder as a listing shows it.
struct UnsavedEntry {
    std::string id;
    UnsavedSummary summary;
    bool offered = false;  // kept work (.vdkk), not an orphan waiting to be offered
};

class UnsavedWorkFolder {
  public:
    explicit UnsavedWorkFolder(std::filesystem::path folder,
                               FileSystem& files = SystemFileSystem());

    const std::filesystem::path& Folder() const { return folder_; }
    FileSystem& Files() const { return files_; }
    std::filesystem::path RecordPath(std::string_view id) const;  // <id>.vdkw
    std::filesystem::path KeptPath(std::string_view id) const;    // <id>.vdkk
    std::filesystem::path MarkerPath(std::string_view id) const;  // <id>.live

    // Every readable record of a window that no longer runs (orphans and
    // kept work), newest first; records that live windows hold, unreadable
    // files and the stale markers of gone windows (removed) are left out.
    std::vector<UnsavedEntry> List() const;
    // The orphans of List, which a start offers.
    std::vector<UnsavedEntry> Orphans() const;
    // An id that is none of ours (lower-case letters, digits and '-') is
    // refused with errc::invalid_argument, and the record of a window that
    // runs is neither renamed nor removed (errc::device_or_resource_busy).
    //
    // Reads the record `id` (orphan or kept), for a restore.
    std::error_code ReadRecord(std::string_view id, std::vector<unsigned char>& bytes) const;
    // An orphan becomes kept work (no later start offers it again).
    std::error_code MarkOffered(std::string_view id) const;
    // Removes the record `id` (orphan or kept).
    std::error_code Remove(std::string_view id) const;
    // Removes the kept work whose time is before `now` - 30 days.
    void RemoveExpired(WorkClock::time_point now) const;

  private:
    std::filesystem::path folder_;
    FileSystem& files_;
};

inline constexpr auto kKeptWorkLifetime = std::chrono::hours(24 * 30);

// The record of one window. It makes the folder (0700), takes a fresh id and
// holds its marker while it lives, and writes on a thread of its own, so that
// the window's typing never waits for the disk: every request is queued and
// done in order, and a queued write that a later one replaces is skipped.
// Failures are kept, for the window to show; the work goes on.
class UnsavedWorkRecord {
  public:
    struct Options {
        // Called on the writer's thread after each record written (synced and
        // named), with the state written; for tests.
        std::function<void(const UnsavedState&)> written;
    };
    explicit UnsavedWorkRecord(const UnsavedWorkFolder& folder, Options options = {});
    UnsavedWorkRecord(const UnsavedWorkRecord&) = delete;
    UnsavedWorkRecord& operator=(const UnsavedWorkRecord&) = delete;
    // Finishes the queued requests, then lets the marker go: a record still
    // there stays for the next start.
    ~UnsavedWorkRecord();

    const std::string& Id() const { return id_; }

    // Writes `state` as the record (ReplaceFileAtomically, 0600), unless it
    // equals the state last written apart from its time.
    void Keep(UnsavedState state, std::string password);
    // Removes the record (the register was saved, equals its file again, or
    // is empty without a file).
    void Discard();
    // Discard, done on the calling thread once the queued requests are:
    // for the moment a save has put its file in place, which no wait for
    // the writer's thread may stretch.
    void DiscardNow();
    // The record, once the queued writes are done, becomes kept work, and
    // the window goes on with a fresh id and no record.
    void SetAside();
    // The orphan or kept record `id` becomes this window's record (renamed,
    // so that the work is never in no file), replacing this window's record
    // (set aside first where it has one). Refused as the folder refuses it,
    // and with errc::no_such_file_or_directory where `id` has no record.
    std::error_code Adopt(std::string_view id);
    // Waits until every queued request is done.
    void Flush();
    // Whether a record of this window's current id is on disk (or queued to
    // be), and the last write's failure, if the last request failed.
    bool HasRecord() const;
    std::optional<std::string> LastFailure() const;

  private:
    enum class Action { Keep, Discard, SetAside };
    struct Request {
        Action action = Action::Keep;
        std::string id;  // the window's id when it was asked
        UnsavedState state;
        std::string password;
        // SetAside: the marker of `id`, let go once the record is set aside.
        std::unique_ptr<LiveMarker> marker;
    };
    void Run();
    void Enqueue(Request request);
    // Takes a fresh id and holds its marker; false, with the failure kept,
    // where the folder or the marker can't be made.
    bool TakeFreshId();
    void WriteRecord(Request& request, std::unique_lock<std::mutex>& lock);
    // Discard or SetAside: the record removed or renamed as kept work.
    void EndRecord(Request& request, std::unique_lock<std::mutex>& lock);

    const UnsavedWorkFolder& folder_;
    Options options_;
    std::string id_;
    std::unique_ptr<LiveMarker> marker_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Request> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    bool hasRecord_ = false;
    bool recordOnDisk_ = false;  // as far as the writer knows
    std::optional<UnsavedState> lastWritten_;
    std::uint32_t lastSeed_ = 0;  // the keystream seed of lastWritten_, where protected
    std::optional<std::string> lastFailure_;
    std::thread thread_;
};

}  // namespace valdorinka
