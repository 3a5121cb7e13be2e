// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of an unsaved work record: the writer and the two readers. The
// layout is in docs/file-format.md, "Unsaved work records".
#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "datafile/UnsavedWork.h"
#include "files/FileVersion.h"

namespace valdorinka {
namespace {

constexpr std::array<unsigned char, 8> kRecordMagic = {'V', 'D', 'K', 'W', 'O', 'R', 'K', 0x1A};
constexpr std::uint16_t kRecordVersion = 1;

enum RecordFlags : std::uint8_t {
    kPasswordSet = 1 << 0,
    kSaveEnabled = 1 << 1,
    kKnownPresent = 1 << 2,
    // With kPasswordSet: the cells sealed with XChaCha20-Poly1305 under an
    // Argon2id key, as a protected register file of our own is.
    kSealed = 1 << 3,
};
constexpr std::uint8_t kAllFlags = kPasswordSet | kSaveEnabled | kKnownPresent | kSealed;

constexpr std::size_t kChecksumSize = 8;

// The row number that marks a holding of the archive in the body; they follow
// the rows of the grid.
constexpr std::uint64_t kArchivedRow = 0xFFFF;

class Writer {
  public:
    void Bytes(std::span<const unsigned char> bytes) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
    void Unsigned(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            out_.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    }
    // A length of `width` bytes, then the text; longer than `limit` throws.
    void Text(std::string_view text, int width, std::size_t limit) {
        if (text.size() > limit) {
            throw std::length_error("unsaved work: a text over its limit");
        }
        Unsigned(text.size(), width);
        Bytes({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
    }
    void Path(const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        Text({reinterpret_cast<const char*>(text.data()), text.size()}, 4, kMaxUnsavedPathSize);
    }
    std::vector<unsigned char>& Out() { return out_; }

  private:
    std::vector<unsigned char> out_;
};

// Reads from the front of the bytes; every read past the end, and every
// length over its limit, fails and leaves the reader failed.
class Reader {
  public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }
    std::size_t Offset() const { return at_; }

    std::span<const unsigned char> Bytes(std::size_t count) {
        if (!ok_ || count > bytes_.size() - at_) {
            ok_ = false;
            return {};
        }
        const std::span<const unsigned char> piece = bytes_.subspan(at_, count);
        at_ += count;
        return piece;
    }
    std::uint64_t Unsigned(int width) {
        const std::span<const unsigned char> piece = Bytes(static_cast<std::size_t>(width));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            value |= std::uint64_t{piece[i]} << (8 * i);
        }
        return value;
    }
    std::string Text(int width, std::size_t limit) {
        const std::uint64_t length = Unsigned(width);
        if (length > limit) {
            ok_ = false;
            return {};
        }
        const std::span<const unsigned char> piece = Bytes(static_cast<std::size_t>(length));
        return std::string(piece.begin(), piece.end());
    }
    std::filesystem::path Path() {
        const std::string text = Text(4, kMaxUnsavedPathSize);
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    }

  private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// What stands before the cells, and the cells as they are on disk.
struct Frame {
    UnsavedSummary summary;
    bool saveEnabled = false;
    std::optional<KnownFile> known;
    std::array<unsigned char, kCheckSize> check{};
    bool sealed = false;
#if defined(VALDORINKA_HAVE_SODIUM)
    KeyParameters parameters;
    KeyCheckBytes keyCheck{};
    Nonce nonce{};
#endif
    // The bytes before the body's length: what the seal authenticates.
    std::span<const unsigned char> associated;
    std::span<const unsigned char> body;
};

// The seconds of the record's time, within what the clock can hold.
std::optional<WorkClock::time_point> TimeOf(std::int64_t seconds) {
    constexpr std::int64_t kLimit =
        std::chrono::duration_cast<std::chrono::seconds>(WorkClock::duration::max()).count() - 1;
    if (seconds > kLimit || seconds < -kLimit) {
        return std::nullopt;
    }
    return WorkClock::time_point(
        std::chrono::duration_cast<WorkClock::duration>(std::chrono::seconds(seconds)));
}

// The whole record but its cells: nothing where it is not complete, its
// checksum does not match, or any field is out of its range.
std::optional<Frame> ReadFrame(std::span<const unsigned char> bytes) {
    if (bytes.size() < kChecksumSize || bytes.size() > kMaxUnsavedRecordSize) {
        return std::nullopt;
    }
    const std::size_t checked = bytes.size() - kChecksumSize;
    Reader checksum(bytes.subspan(checked));
    if (checksum.Unsigned(8) != HashBytes(bytes.first(checked))) {
        return std::nullopt;
    }
    Reader in(bytes.first(checked));
    const std::span<const unsigned char> magic = in.Bytes(kRecordMagic.size());
    if (!in.Ok() || !std::equal(magic.begin(), magic.end(), kRecordMagic.begin()) ||
        in.Unsigned(2) != kRecordVersion) {
        return std::nullopt;
    }
    const auto flags = static_cast<std::uint8_t>(in.Unsigned(1));
    const auto seconds = static_cast<std::int64_t>(in.Unsigned(8));
    const std::uint64_t holdings = in.Unsigned(4);
    Frame frame;
    frame.summary.currentFileName = in.Path();
    const std::optional<WorkClock::time_point> time = TimeOf(seconds);
    if (!in.Ok() || (flags & ~kAllFlags) != 0 || !time ||
        holdings > static_cast<std::uint64_t>(RowCount)) {
        return std::nullopt;
    }
    frame.summary.passwordSet = (flags & kPasswordSet) != 0;
    frame.summary.time = *time;
    frame.summary.holdings = static_cast<int>(holdings);
    frame.saveEnabled = (flags & kSaveEnabled) != 0;
    if ((flags & kKnownPresent) != 0) {
        KnownFile known;
        known.path = in.Path();
        known.version.stamp.identity.volume = in.Unsigned(8);
        known.version.stamp.identity.file = in.Unsigned(8);
        known.version.stamp.size = in.Unsigned(8);
        known.version.stamp.modified = static_cast<std::int64_t>(in.Unsigned(8));
        known.version.hash = in.Unsigned(8);
        frame.known = std::move(known);
    }
    frame.sealed = (flags & kSealed) != 0;
    if (frame.sealed && !frame.summary.passwordSet) {
        return std::nullopt;
    }
    if (frame.sealed) {
#if defined(VALDORINKA_HAVE_SODIUM)
        frame.parameters.opsLimit = in.Unsigned(8);
        frame.parameters.memLimit = in.Unsigned(8);
        frame.parameters.algorithm = static_cast<int>(static_cast<std::int32_t>(in.Unsigned(4)));
        const std::span<const unsigned char> salt = in.Bytes(kSaltSize);
        std::copy(salt.begin(), salt.end(), frame.parameters.salt.begin());
        const std::span<const unsigned char> check = in.Bytes(kKeyCheckSize);
        std::copy(check.begin(), check.end(), frame.keyCheck.begin());
        const std::span<const unsigned char> nonce = in.Bytes(kNonceSize);
        std::copy(nonce.begin(), nonce.end(), frame.nonce.begin());
#else
        in.Bytes(8 + 8 + 4 + 16 + 16 + 24);
#endif
    } else if (frame.summary.passwordSet) {
        const std::span<const unsigned char> check = in.Bytes(kCheckSize);
        std::copy(check.begin(), check.end(), frame.check.begin());
    }
    frame.associated = bytes.first(in.Offset());
    frame.body = in.Bytes(static_cast<std::size_t>(in.Unsigned(4)));
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return frame;
}

bool AllEmpty(const RowTexts& texts) {
    return std::all_of(texts.begin(), texts.end(),
                       [](const std::string& text) { return text.empty(); });
}

// Reads the cells of a body in the clear: rows in increasing order, each with
// some text, and as many holdings as the record says; then the archive's.
bool ReadCells(std::span<const unsigned char> body, int holdings, Register& cells,
               Archive& archive) {
    Reader in(body);
    int next = 0;
    while (!in.AtEnd()) {
        const std::uint64_t row = in.Unsigned(2);
        const bool archived = row == kArchivedRow;
        if (!in.Ok() || (!archived && (!archive.Empty() || row < static_cast<std::uint64_t>(next) ||
                                       row >= static_cast<std::uint64_t>(RowCount)))) {
            return false;
        }
        if (archived && archive.holdings.size() == kMaxArchivedHoldings) {
            return false;
        }
        RowTexts texts;
        for (std::string& text : texts) {
            text = in.Text(2, kMaxUnsavedCellSize);
        }
        if (!in.Ok() || AllEmpty(texts)) {
            return false;
        }
        if (archived) {
            archive.holdings.push_back(std::move(texts));
        } else {
            cells.SetRow(static_cast<int>(row), std::move(texts));
            next = static_cast<int>(row) + 1;
        }
    }
    return in.Ok() && HoldingCount(cells) == holdings;
}

// XORs the body with the keystream that follows the check bytes.
void Scramble(std::span<unsigned char> body, std::uint32_t& seed) {
    for (unsigned char& byte : body) {
        byte ^= static_cast<unsigned char>(Draw(seed));
    }
}

}  // namespace

int HoldingCount(const Register& cells) {
    int count = 0;
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstTypedColumn; column <= LastTypedColumn; ++column) {
            if (!cells.Cell(column, row).empty()) {
                ++count;
                break;
            }
        }
    }
    return count;
}

std::vector<unsigned char> UnsavedRecordBytes(const UnsavedState& state,
                                              std::string_view password) {
    Writer out;
    out.Bytes(kRecordMagic);
    out.Unsigned(kRecordVersion, 2);
    std::uint8_t flags = 0;
    flags |= state.passwordSet ? kPasswordSet : 0;
    flags |= state.saveEnabled ? kSaveEnabled : 0;
    flags |= state.known ? kKnownPresent : 0;
    out.Unsigned(flags, 1);
    const auto seconds =
        std::chrono::floor<std::chrono::seconds>(state.time.time_since_epoch()).count();
    out.Unsigned(static_cast<std::uint64_t>(seconds), 8);
    out.Unsigned(static_cast<std::uint64_t>(HoldingCount(state.cells)), 4);
    out.Path(state.currentFileName);
    if (state.known) {
        out.Path(state.known->path);
        const FileVersion& version = state.known->version;
        out.Unsigned(version.stamp.identity.volume, 8);
        out.Unsigned(version.stamp.identity.file, 8);
        out.Unsigned(version.stamp.size, 8);
        out.Unsigned(static_cast<std::uint64_t>(version.stamp.modified), 8);
        out.Unsigned(version.hash, 8);
    }
    std::uint32_t seed = PasswordSeed(password);
#if defined(VALDORINKA_HAVE_SODIUM)
    const bool sealed = state.passwordSet && state.seal;
#else
    const bool sealed = false;
#endif
    if (sealed) {
        out.Out()[kRecordMagic.size() + 2] |= kSealed;
#if defined(VALDORINKA_HAVE_SODIUM)
        const KeyParameters& parameters = state.seal->parameters;
        out.Unsigned(parameters.opsLimit, 8);
        out.Unsigned(parameters.memLimit, 8);
        out.Unsigned(static_cast<std::uint32_t>(parameters.algorithm), 4);
        out.Bytes(parameters.salt);
        out.Bytes(state.seal->key.KeyCheck());
#endif
    } else if (state.passwordSet) {
        out.Bytes(MakeCheckBytes(seed));
    }

    Writer body;
    const auto putRow = [&body](std::uint64_t row, const RowTexts& texts) {
        body.Unsigned(row, 2);
        for (const std::string& text : texts) {
            body.Text(text, 2, kMaxUnsavedCellSize);
        }
    };
    for (int row = 0; row < RowCount; ++row) {
        if (const RowTexts texts = state.cells.Row(row); !AllEmpty(texts)) {
            putRow(static_cast<std::uint64_t>(row), texts);
        }
    }
    if (state.archive.holdings.size() > kMaxArchivedHoldings) {
        throw std::length_error("unsaved work: the archive is over its limit");
    }
    for (const RowTexts& texts : state.archive.holdings) {
        if (!AllEmpty(texts)) {
            putRow(kArchivedRow, texts);
        }
    }
    if (sealed) {
#if defined(VALDORINKA_HAVE_SODIUM)
        // The nonce first, so that the seal authenticates it with the rest.
        const Nonce nonce = NewNonce();
        out.Bytes(nonce);
        std::vector<unsigned char> plain = std::move(body.Out());
        body.Out() = state.seal->key.SealWithNonce(plain, out.Out(), nonce);
        std::fill(plain.begin(), plain.end(), 0);
#endif
    } else if (state.passwordSet) {
        Scramble(body.Out(), seed);
    }
    const std::size_t total = out.Out().size() + 4 + body.Out().size() + kChecksumSize;
    if (total > kMaxUnsavedRecordSize) {
        throw std::length_error("unsaved work: the record is over its limit");
    }
    out.Unsigned(body.Out().size(), 4);
    out.Bytes(body.Out());
    out.Unsigned(HashBytes(out.Out()), 8);
    return std::move(out.Out());
}

std::optional<UnsavedSummary> ReadUnsavedSummary(std::span<const unsigned char> bytes) {
    std::optional<Frame> frame = ReadFrame(bytes);
    if (!frame) {
        return std::nullopt;
    }
    // A record in the clear is read whole: only its cells tell its holdings.
    Register cells;
    Archive archive;
    if (!frame->summary.passwordSet &&
        !ReadCells(frame->body, frame->summary.holdings, cells, archive)) {
        return std::nullopt;
    }
    return std::move(frame->summary);
}

UnsavedRead ReadUnsavedRecord(std::span<const unsigned char> bytes,
                              const PasswordPrompt& askPassword, UnsavedState& state,
                              std::string& password) {
    const std::optional<Frame> frame = ReadFrame(bytes);
    if (!frame) {
        return UnsavedRead::Damaged;
    }
    std::vector<unsigned char> body(frame->body.begin(), frame->body.end());
    std::optional<std::string> answer;
    if (frame->summary.passwordSet) {
        answer = askPassword();
        if (!answer) {
            return UnsavedRead::Cancelled;
        }
        if (frame->sealed) {
#if defined(VALDORINKA_HAVE_SODIUM)
            if (!AcceptableParameters(frame->parameters)) {
                return UnsavedRead::Damaged;
            }
            const std::optional<SealingKey> key = SealingKey::Derive(*answer, frame->parameters);
            if (!key) {
                throw std::bad_alloc();
            }
            if (!key->MatchesKeyCheck(frame->keyCheck)) {
                return UnsavedRead::WrongPassword;
            }
            std::optional<std::vector<unsigned char>> plain =
                key->Open(frame->body, frame->associated, frame->nonce);
            if (!plain) {
                return UnsavedRead::Damaged;
            }
            body = std::move(*plain);
#else
            return UnsavedRead::Damaged;
#endif
        } else {
            std::uint32_t seed = PasswordSeed(*answer);
            if (MakeCheckBytes(seed) != frame->check) {
                return UnsavedRead::WrongPassword;
            }
            Scramble(body, seed);
        }
    }
    UnsavedState read;
    if (!ReadCells(body, frame->summary.holdings, read.cells, read.archive)) {
        return UnsavedRead::Damaged;
    }
    read.currentFileName = frame->summary.currentFileName;
    read.saveEnabled = frame->saveEnabled;
    read.passwordSet = frame->summary.passwordSet;
    read.known = frame->known;
    read.time = frame->summary.time;
    state = std::move(read);
    if (answer) {
        password = std::move(*answer);
    }
    return UnsavedRead::Read;
}

}  // namespace valdorinka
