// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/RegisterFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datafile/FileReplace.h"
#include "files/AtomicReplace.h"
#include "files/FileNames.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"
#include "register/Utf8.h"

namespace valdorinka {
namespace {

using Bytes = std::vector<unsigned char>;

static_assert(kRegisterFileMagic.size() == 8);
static_assert(kRegisterFlagsOffset + 2 + 4 == kOpenHeaderSize);
#if defined(VALDORINKA_HAVE_SODIUM)
static_assert(kRegisterFlagsOffset + 2 + 8 + 8 + 4 + kSaltSize + kKeyCheckSize + kNonceSize + 4 ==
              kSealedHeaderSize);
#endif

constexpr std::string_view kBackupExtension = ".bak.vny";

void PutLe(Bytes& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::uint64_t GetLe(std::span<const unsigned char> bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= std::uint64_t{bytes[at + i]} << (8 * i);
    }
    return value;
}

void PutField(Bytes& out, std::uint16_t tag, std::string_view bytes) {
    PutLe(out, tag, 2);
    PutLe(out, bytes.size(), 4);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// One field of a sequence: its tag, its bytes, and the whole field as it stands.
struct Field {
    std::uint16_t tag = 0;
    std::string_view bytes;
    std::string_view whole;
};

// Splits `bytes` into fields; nullopt where a field runs past the end or has
// the tag 0.
std::optional<std::vector<Field>> SplitFields(std::string_view bytes) {
    std::vector<Field> fields;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::span<const unsigned char> span(data, bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kFieldHeadSize) {
            return std::nullopt;
        }
        const auto tag = static_cast<std::uint16_t>(GetLe(span, at, 2));
        const std::uint64_t length = GetLe(span, at + 2, 4);
        if (tag == 0 || length > bytes.size() - at - kFieldHeadSize) {
            return std::nullopt;
        }
        const std::size_t size = kFieldHeadSize + static_cast<std::size_t>(length);
        fields.push_back({tag, bytes.substr(at + kFieldHeadSize, static_cast<std::size_t>(length)),
                          bytes.substr(at, size)});
        at += size;
    }
    return fields;
}

// The characters of well-formed UTF-8 text; nullopt for malformed text.
std::optional<std::size_t> Utf8Characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const Utf8Sequence sequence = DecodeUtf8(text, at);
        if (sequence.length == 0) {
            return std::nullopt;
        }
        at += sequence.length;
    }
    return count;
}

std::size_t MaxTextLength(int column) {
    return column == ColName ? MaxNameLength : kMaxRegisterTextLength;
}

// Why the text of `column` can't stand in a register file; empty when it can.
std::string TextFault(int column, std::string_view text) {
    const std::optional<std::size_t> characters = Utf8Characters(text);
    const std::string title = "a(z) „" + std::string(ColumnTitle(column)) + "”";
    if (!characters) {
        return title + " nem érvényes UTF-8 szöveg";
    }
    if (*characters > MaxTextLength(column)) {
        return title + " " + std::to_string(MaxTextLength(column)) + " karakternél hosszabb";
    }
    return {};
}

// Whether `kept` is what column 14 holds: sub-fields of a later version (no
// tag of columns 0 to 13), within the limit.
bool IsKeptSubFields(std::string_view kept) {
    if (kept.size() > kMaxKeptRowBytes) {
        return false;
    }
    const std::optional<std::vector<Field>> fields = SplitFields(kept);
    return fields && std::all_of(fields->begin(), fields->end(),
                                 [](const Field& field) { return field.tag > LastDetailColumn; });
}

template <typename Kind>
Outcome<Kind> RefusedWith(Kind refused, std::string text) {
    return {.kind = refused, .refusal = std::move(text)};
}

Outcome<OpenOutcome> Damaged(std::string_view reason) {
    return RefusedWith(OpenOutcome::Refused,
                       std::string(kDamagedFileMessage) + ": " + std::string(reason) + ".");
}

// The content: the register-level fields kept, then one field per row with
// any text, from the top. Refused with the row's fault.
Outcome<SaveOutcome> MakeContent(const FileState& state, const Grid& grid, Bytes& content) {
    // The euro rate and its day, each a 32-bit number, where one was given.
    if (state.GuaranteeRate.forintsPerEuro > 0) {
        Bytes number;
        PutLe(number, static_cast<std::uint32_t>(state.GuaranteeRate.forintsPerEuro), 4);
        PutField(content, kEuroRateTag, {reinterpret_cast<const char*>(number.data()), 4});
        number.clear();
        PutLe(number, static_cast<std::uint32_t>(state.GuaranteeRate.day), 4);
        PutField(content, kEuroRateDateTag, {reinterpret_cast<const char*>(number.data()), 4});
    }
    content.insert(content.end(), state.KeptRegisterFields.begin(), state.KeptRegisterFields.end());
    // A holding's sub-fields: columns 1 to 13 with text, then those kept.
    const auto putHolding = [&content](std::uint16_t tag, const auto& cell) -> std::string {
        std::string row;
        for (int column = FirstDataColumn; column <= LastDetailColumn; ++column) {
            const std::string& text = cell(column);
            if (std::string fault = TextFault(column, text); !fault.empty()) {
                return fault;
            }
            if (!text.empty()) {
                Bytes field;
                PutField(field, static_cast<std::uint16_t>(column), text);
                row.append(field.begin(), field.end());
            }
        }
        const std::string& kept = cell(ColKept);
        if (!IsKeptSubFields(kept)) {
            return "egy újabb változat mezői nem olvashatók";
        }
        row += kept;
        PutField(content, tag, row);
        return {};
    };
    for (const int at : RowsWithText(grid)) {
        const std::string fault = putHolding(
            kHoldingTag,
            [&grid, at](int column) -> const std::string& { return grid.Cell(column, at); });
        if (!fault.empty()) {
            return RefusedWith(SaveOutcome::Refused,
                               "Hiba a(z) " + std::to_string(at + 1) + ". sorban: " + fault + "!");
        }
    }
    for (std::size_t at = 0; at < state.Archived.holdings.size(); ++at) {
        const RowTexts& texts = state.Archived.holdings[at];
        const std::string fault =
            putHolding(kArchivedHoldingTag, [&texts](int column) -> const std::string& {
                return texts[static_cast<std::size_t>(column - 1)];
            });
        if (!fault.empty()) {
            return RefusedWith(SaveOutcome::Refused, "Hiba az archívum " + std::to_string(at + 1) +
                                                         ". tételében: " + fault + "!");
        }
    }
    return {.kind = SaveOutcome::Saved, .refusal = {}};
}

Bytes HeaderStart(std::uint16_t flags) {
    Bytes header(kRegisterFileMagic.begin(), kRegisterFileMagic.end());
    PutLe(header, kRegisterFileVersion, 2);
    PutLe(header, flags, 2);
    return header;
}

Bytes OpenImage(const Bytes& content) {
    Bytes image = HeaderStart(0);
    PutLe(image, content.size(), 4);
    image.insert(image.end(), content.begin(), content.end());
    const ContentChecksumBytes checksum = ContentChecksum(image);
    image.insert(image.end(), checksum.begin(), checksum.end());
    return image;
}

#if defined(VALDORINKA_HAVE_SODIUM)

Bytes SealedImage(const HeldKey& held, const Bytes& content) {
    Bytes image = HeaderStart(kProtectedFlag);
    PutLe(image, held.parameters.opsLimit, 8);
    PutLe(image, held.parameters.memLimit, 8);
    PutLe(image, static_cast<std::uint32_t>(held.parameters.algorithm), 4);
    image.insert(image.end(), held.parameters.salt.begin(), held.parameters.salt.end());
    const KeyCheckBytes check = held.key.KeyCheck();
    image.insert(image.end(), check.begin(), check.end());
    const Nonce nonce = NewNonce();
    image.insert(image.end(), nonce.begin(), nonce.end());
    PutLe(image, content.size() + kSealTagSize, 4);
    // The whole header, the nonce included, is the associated data.
    const Bytes sealed = held.key.SealWithNonce(content, image, nonce);
    image.insert(image.end(), sealed.begin(), sealed.end());
    return image;
}

#endif

// The rows of the content; the refusal of a damaged file where it is not the
// form's.
// A field of a 32-bit number: nullopt where it is not 4 bytes long.
std::optional<std::int32_t> Number32(const Field& field) {
    if (field.bytes.size() != 4) {
        return std::nullopt;
    }
    const std::span<const unsigned char> bytes(
        reinterpret_cast<const unsigned char*>(field.bytes.data()), 4);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLe(bytes, 0, 4)));
}

Outcome<OpenOutcome> DecodeContent(std::string_view content, std::vector<RowTexts>& rows,
                                   Archive& archive, std::string& keptRegister, EuroRate& rate) {
    const std::optional<std::vector<Field>> fields = SplitFields(content);
    if (!fields) {
        return Damaged("egy mező túlnyúlik a tartalom végén");
    }
    for (const Field& field : *fields) {
        if (field.tag == kEuroRateTag) {
            const std::optional<std::int32_t> value = Number32(field);
            if (!value || *value <= 0) {
                return Damaged("az euró árfolyama nem olvasható");
            }
            rate.forintsPerEuro = *value;
            continue;
        }
        if (field.tag == kEuroRateDateTag) {
            const std::optional<std::int32_t> value = Number32(field);
            if (!value || !IsValidDay(*value)) {
                return Damaged("az euró árfolyamának napja nem olvasható");
            }
            rate.day = *value;
            continue;
        }
        if (field.tag != kHoldingTag && field.tag != kArchivedHoldingTag) {
            keptRegister.append(field.whole);
            if (keptRegister.size() > kMaxKeptRegisterBytes) {
                return Damaged("túl sok ismeretlen mező");
            }
            continue;
        }
        const bool archived = field.tag == kArchivedHoldingTag;
        if (!archived && rows.size() == static_cast<std::size_t>(RowCount)) {
            return RefusedWith(OpenOutcome::Refused, std::string(kTooManyHoldingsMessage));
        }
        if (archived && archive.holdings.size() == kMaxArchivedHoldings) {
            return Damaged("az archívum több tételt tart, mint amennyit a program írhat");
        }
        const std::optional<std::vector<Field>> subFields = SplitFields(field.bytes);
        if (!subFields) {
            return Damaged("egy tétel mezője túlnyúlik a tétel végén");
        }
        RowTexts& row = archived ? archive.holdings.emplace_back() : rows.emplace_back();
        std::array<bool, LastDetailColumn + 1> seen{};
        std::string& kept = row[ColKept - 1];
        for (const Field& sub : *subFields) {
            if (sub.tag > LastDetailColumn) {
                kept.append(sub.whole);
                continue;
            }
            const int column = sub.tag;
            if (seen[static_cast<std::size_t>(column)]) {
                return Damaged("egy tétel egy mezője kétszer áll");
            }
            seen[static_cast<std::size_t>(column)] = true;
            if (const std::string fault = TextFault(column, sub.bytes); !fault.empty()) {
                return Damaged((archived ? "az archívum " + std::to_string(archive.holdings.size())
                                         : "a(z) " + std::to_string(rows.size())) +
                               ". tételben " + fault);
            }
            row[static_cast<std::size_t>(column - 1)] = std::string(sub.bytes);
        }
        if (kept.size() > kMaxKeptRowBytes) {
            return Damaged("túl sok ismeretlen mező egy tételben");
        }
        if (std::all_of(row.begin(), row.end(),
                        [](const std::string& text) { return text.empty(); })) {
            return Damaged("egy tétel üres");
        }
    }
    return {.kind = OpenOutcome::Opened, .refusal = {}};
}

}  // namespace

#if defined(VALDORINKA_HAVE_SODIUM)
std::shared_ptr<const HeldKey> KeyForSave(FileState& state) {
    if (state.Key && state.Key->password == state.Password) {
        return state.Key;
    }
    const KeyParameters parameters =
        state.MakeKeyParameters ? state.MakeKeyParameters() : NewKeyParameters();
    std::optional<SealingKey> key = SealingKey::Derive(state.Password, parameters);
    if (!key) {
        throw std::bad_alloc();
    }
    state.Key = std::make_shared<const HeldKey>(
        HeldKey{.parameters = parameters, .password = state.Password, .key = std::move(*key)});
    return state.Key;
}

#endif

bool IsRegisterFile(std::span<const unsigned char> bytes) {
    return bytes.size() >= kRegisterFileMagic.size() &&
           std::equal(kRegisterFileMagic.begin(), kRegisterFileMagic.end(), bytes.begin(),
                      [](char magic, unsigned char byte) {
                          return static_cast<unsigned char>(magic) == byte;
                      });
}

bool IsProtectedRegisterFile(std::span<const unsigned char> bytes) {
    return IsRegisterFile(bytes) && bytes.size() >= kRegisterFlagsOffset + 2 &&
           (GetLe(bytes, kRegisterFlagsOffset, 2) & kProtectedFlag) != 0;
}

std::filesystem::path RegisterBackupFileName(const std::filesystem::path& file) {
    return ReplaceExtension(file, kBackupExtension, LeadingDot::StartsExtension);
}

bool IsRegisterBackupFileName(const std::filesystem::path& file) {
    if (IsBackupFileName(file)) {
        return true;
    }
    // "x.bak.vny" is a backup when "x.bak" is one.
    const std::filesystem::path name = file.filename();
    return AddExtension(name, kRegisterFileExtension) == name && IsBackupFileName(name.stem());
}

Outcome<OpenOutcome> ReadRegisterFile(const std::filesystem::path& path, FileState& state,
                                      Grid& grid, const PasswordPrompt& askPassword,
                                      std::uint8_t interestTaxPercent, int currentYear,
                                      FileSystem& files) {
    Bytes bytes;
    FileVersion version;
    if (const std::error_code error =
            ReadFileVersion(path, kMaxRegisterFileSize + 1, files, bytes, version)) {
        throw DataFileError(kReadFailed, path, error);
    }
    if (!IsRegisterFile(bytes)) {
        return RefusedWith(OpenOutcome::Refused, std::string(kInvalidFileMessage));
    }
    if (bytes.size() > kMaxRegisterFileSize) {
        return Damaged("nagyobb, mint amit a program írhat");
    }
    if (bytes.size() < kOpenHeaderSize) {
        return Damaged("a fejléc hiányos");
    }
    const std::uint64_t fileVersion = GetLe(bytes, kRegisterVersionOffset, 2);
    if (fileVersion > kRegisterFileVersion) {
        return RefusedWith(OpenOutcome::Refused, std::string(kNewerFileMessage));
    }
    const std::uint64_t flags = GetLe(bytes, kRegisterFlagsOffset, 2);
    if (fileVersion == 0 || (flags & ~std::uint64_t{kProtectedFlag}) != 0) {
        return Damaged("a fejléc hibás");
    }
    const bool protectedFile = (flags & kProtectedFlag) != 0;

    FileState work = state;
    std::string content;
    if (!protectedFile) {
        const std::uint64_t length = GetLe(bytes, kOpenHeaderSize - 4, 4);
        if (bytes.size() != kOpenHeaderSize + length + kContentChecksumSize) {
            return Damaged("a hossza nem az, amit a fejléce mond");
        }
        const std::span<const unsigned char> checked(bytes.data(),
                                                     bytes.size() - kContentChecksumSize);
        const ContentChecksumBytes checksum = ContentChecksum(checked);
        if (!std::equal(checksum.begin(), checksum.end(), checked.end())) {
            return Damaged("az ellenőrző összeg nem egyezik");
        }
        content.assign(checked.begin() + kOpenHeaderSize, checked.end());
        DropKey(work);
    } else {
#if defined(VALDORINKA_HAVE_SODIUM)
        if (bytes.size() < kSealedHeaderSize) {
            return Damaged("a fejléc hiányos");
        }
        KeyParameters parameters;
        parameters.opsLimit = GetLe(bytes, 12, 8);
        parameters.memLimit = GetLe(bytes, 20, 8);
        parameters.algorithm = static_cast<int>(static_cast<std::int32_t>(GetLe(bytes, 28, 4)));
        std::copy_n(bytes.begin() + 32, kSaltSize, parameters.salt.begin());
        KeyCheckBytes check{};
        std::copy_n(bytes.begin() + 48, kKeyCheckSize, check.begin());
        Nonce nonce{};
        std::copy_n(bytes.begin() + 64, kNonceSize, nonce.begin());
        const std::uint64_t length = GetLe(bytes, kSealedHeaderSize - 4, 4);
        if (bytes.size() != kSealedHeaderSize + length || length < kSealTagSize) {
            return Damaged("a hossza nem az, amit a fejléce mond");
        }
        if (!AcceptableParameters(parameters)) {
            return Damaged("a kulcs paraméterei kívül esnek a megengedetten");
        }
        std::optional<std::string> answer = askPassword();
        if (!answer) {
            return {.kind = OpenOutcome::Refused, .refusal = {}};  // cancelled: nothing to say
        }
        std::optional<SealingKey> key = SealingKey::Derive(*answer, parameters);
        if (!key) {
            throw std::bad_alloc();
        }
        if (!key->MatchesKeyCheck(check)) {
            return RefusedWith(OpenOutcome::Refused, std::string(kWrongPasswordMessage));
        }
        const std::span<const unsigned char> all(bytes);
        std::optional<Bytes> plain =
            key->Open(all.subspan(kSealedHeaderSize), all.first(kSealedHeaderSize), nonce);
        if (!plain) {
            return Damaged("a titkosított tartalom nem hiteles");
        }
        content.assign(plain->begin(), plain->end());
        work.Password = *answer;
        work.Key = std::make_shared<const HeldKey>(
            HeldKey{.parameters = parameters, .password = *answer, .key = std::move(*key)});
#else
        static_cast<void>(askPassword);
        return RefusedWith(OpenOutcome::Refused, std::string(kNoEncryptionMessage));
#endif
    }

    std::vector<RowTexts> rows;
    Archive archive;
    std::string keptRegister;
    EuroRate rate;
    if (Outcome<OpenOutcome> decoded = DecodeContent(content, rows, archive, keptRegister, rate);
        decoded == OpenOutcome::Refused) {
        return decoded;
    }
    // The file is read and decoded: from here on the open completes, as a
    // data file's does.
    DecodedRows decodedRows(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        decodedRows.Row(row) = std::move(rows[row]);
    }
    std::optional<ConversionError> recalculationError;
    try {
        Recalculate(decodedRows, interestTaxPercent, currentYear);
    } catch (const ConversionError& error) {
        recalculationError.emplace(error);
    }
    ReplaceRegister(grid, std::move(decodedRows).TakeRows());
    work.CurrentFileName = path;
    work.Known = KnownFile{path, version};
    work.Form = FileForm::RegisterFile;
    work.PasswordSet = protectedFile;
    work.KeptRegisterFields = std::move(keptRegister);
    work.GuaranteeRate = rate;
    work.Archived = std::move(archive);
    state = std::move(work);
    if (recalculationError) {
        throw RecalculationAfterOpenError(recalculationError->what());
    }
    return {.kind = OpenOutcome::Opened, .refusal = {}};
}

Outcome<SaveOutcome> SaveRegisterFile(FileState& state, Grid& grid, bool backupEnabled,
                                      int /*currentYear*/, FileSystem& files) {
    if (Outcome<RowsCheck> check = CheckRowsComplete(grid); check == RowsCheck::Refused) {
        return {.kind = SaveOutcome::Refused, .refusal = std::move(check.refusal)};
    }
    if (state.CurrentFileName.empty()) {
        throw DataFileError(ReplaceStepMessage(ReplaceStep::Create), state.CurrentFileName,
                            std::make_error_code(std::errc::invalid_argument));
    }
    // Every conversion (and the key) before any file is touched.
    Bytes content;
    if (Outcome<SaveOutcome> made = MakeContent(state, grid, content);
        made == SaveOutcome::Refused) {
        return made;
    }
    Bytes image;
    if (!state.PasswordSet) {
        image = OpenImage(content);
    } else {
#if defined(VALDORINKA_HAVE_SODIUM)
        image = SealedImage(*KeyForSave(state), content);
#else
        return RefusedWith(SaveOutcome::Refused, std::string(kNoEncryptionMessage));
#endif
    }
    Outcome<SaveOutcome> saved = ReplaceWithImage(
        state, image, image.size(), backupEnabled,
        [](const std::filesystem::path& replaced) {
            return IsRegisterBackupFileName(replaced) ? std::filesystem::path()
                                                      : RegisterBackupFileName(replaced);
        },
        files);
    state.Form = FileForm::RegisterFile;
    return saved;
}

FileForm SaveForm(const FileState& state) {
    const std::filesystem::path& name = state.CurrentFileName;
    const auto hasExtension = [&name](std::string_view extension) {
        return AddExtension(name, extension) == name;
    };
    if (hasExtension(kRegisterFileExtension)) {
        return FileForm::RegisterFile;
    }
    if (hasExtension(kDataFileExtension)) {
        return FileForm::DataFile;
    }
    return state.Form;
}

Outcome<OpenOutcome> OpenRegister(const std::filesystem::path& path, FileState& state, Grid& grid,
                                  const PasswordPrompt& askPassword,
                                  std::uint8_t interestTaxPercent, int currentYear,
                                  FileSystem& files) {
    Bytes head;
    if (const std::error_code error = files.ReadFile(path, kRegisterFileMagic.size(), head)) {
        throw DataFileError(kReadFailed, path, error);
    }
    if (IsRegisterFile(head)) {
        return ReadRegisterFile(path, state, grid, askPassword, interestTaxPercent, currentYear,
                                files);
    }
    return ReadDataFile(path, state, grid, askPassword, interestTaxPercent, currentYear, files);
}

Outcome<SaveOutcome> SaveRegister(FileState& state, Grid& grid, bool backupEnabled, int currentYear,
                                  FileSystem& files) {
    if (SaveForm(state) == FileForm::RegisterFile) {
        return SaveRegisterFile(state, grid, backupEnabled, currentYear, files);
    }
    return SaveDataFile(state, grid, backupEnabled, currentYear, files);
}

}  // namespace valdorinka
