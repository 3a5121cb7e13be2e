// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: ReadRegisterFile on arbitrary bytes, with and without a
// password, then the register read saved again and read back.
//
//   byte 0     flags: bit 0 the password prompt cancels; bit 1 the bytes are
//              the content of a file that the target makes around them: in
//              the clear with its checksum, or with bit 2 sealed under the
//              answer, so that a mutated content reaches the reader past the
//              checksum and the tag
//   bytes 1-4  the prompt's answer: the bytes before the first 0
//   bytes 5-   the file, or its content
//
// A file's key parameters are clamped to libsodium's least (one pass over
// 8 KiB) where they ask for more, so that no input makes a run derive a key
// for long; a clamped header then fails its tag, as any changed header does.
// The target checks that a refusal leaves the register and the state alone,
// that the prompt comes once and only for a protected file, that what was read
// holds texts within the form's limits, and that it saves again and reads back
// to the same cells and the same kept fields.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "PromptSettings.h"
#include "datafile/RegisterFile.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"

namespace valdorinka::fuzz {
namespace {

using Bytes = std::vector<unsigned char>;

const std::filesystem::path kInputPath = "/fuzz/register.vny";
const std::filesystem::path kCopyPath = "/fuzz/copy.vny";
constexpr std::uint8_t kWrapContent = 1 << 1;
constexpr std::uint8_t kSealContent = 1 << 2;
constexpr int kYear = 2025;
constexpr std::uint8_t kTax = 15;

void PutLe(Bytes& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::uint64_t GetLe(const Bytes& bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= std::uint64_t{bytes[at + i]} << (8 * i);
    }
    return value;
}

Bytes Header(std::uint16_t flags) {
    Bytes header(kRegisterFileMagic.begin(), kRegisterFileMagic.end());
    PutLe(header, kRegisterFileVersion, 2);
    PutLe(header, flags, 2);
    return header;
}

Bytes WrapInTheClear(const Bytes& content) {
    Bytes file = Header(0);
    PutLe(file, content.size(), 4);
    file.insert(file.end(), content.begin(), content.end());
    const ContentChecksumBytes checksum = ContentChecksum(file);
    file.insert(file.end(), checksum.begin(), checksum.end());
    return file;
}

#if defined(VALDORINKA_HAVE_SODIUM)

KeyParameters CheapParameters() {
    KeyParameters parameters{kMinOpsLimit, kMinMemLimit, kArgon2id13, {}};
    parameters.salt.fill(0x5a);
    return parameters;
}

// The content sealed as a protected file of `password`; nullopt where no key
// can be had.
std::optional<Bytes> WrapSealed(const Bytes& content, const std::string& password) {
    const KeyParameters parameters = CheapParameters();
    std::optional<SealingKey> key = SealingKey::Derive(password, parameters);
    if (!key) {
        return std::nullopt;
    }
    Bytes file = Header(kProtectedFlag);
    PutLe(file, parameters.opsLimit, 8);
    PutLe(file, parameters.memLimit, 8);
    PutLe(file, static_cast<std::uint32_t>(parameters.algorithm), 4);
    file.insert(file.end(), parameters.salt.begin(), parameters.salt.end());
    const KeyCheckBytes check = key->KeyCheck();
    file.insert(file.end(), check.begin(), check.end());
    Nonce nonce{};
    nonce.fill(0x11);
    file.insert(file.end(), nonce.begin(), nonce.end());
    PutLe(file, content.size() + kSealTagSize, 4);
    const Bytes sealed = key->SealWithNonce(content, file, nonce);
    file.insert(file.end(), sealed.begin(), sealed.end());
    return file;
}

#endif

// A protected header's passes and memory brought down to the least where
// they ask for more.
void ClampParameters(Bytes& file) {
    if (!IsProtectedRegisterFile(file) || file.size() < 28) {
        return;
    }
    const auto clamp = [&file](std::size_t at, std::uint64_t least) {
        if (GetLe(file, at, 8) > least) {
            for (std::size_t i = 0; i < 8; ++i) {
                file[at + i] = static_cast<unsigned char>(least >> (8 * i));
            }
        }
    };
    clamp(12, 1);
    clamp(20, 8192);
}

bool TextsWithinLimits(const RegisterGrid& grid) {
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDetailColumn; ++column) {
            std::size_t characters = 0;
            if (!IsValidUtf8(grid.Cell(column, row), &characters) ||
                characters > (column == ColName ? MaxNameLength : kMaxRegisterTextLength)) {
                return false;
            }
        }
    }
    return true;
}

RegisterGrid& EarlierGrid() {
    static RegisterGrid grid = [] {
        RegisterGrid made;
        made.Cells().SetRow(
            0, {"Korábbi", "1", "1,00", "1", "2001.01.01", "", "", "", "", "", "", "", "marad"});
        made.SetCursor({ColNote, 0});
        return made;
    }();
    return grid;
}

}  // namespace
}  // namespace valdorinka::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace valdorinka;
    using namespace valdorinka::fuzz;

    const PromptSettings settings = DecodePromptSettings(data, size);
    const std::optional<std::string>& answer = settings.answer;
    Bytes file(data + std::min(size, kPromptSettingsSize), data + size);
    if ((settings.flags & kWrapContent) != 0) {
        if ((settings.flags & kSealContent) == 0) {
            file = WrapInTheClear(file);
        } else {
#if defined(VALDORINKA_HAVE_SODIUM)
            std::optional<Bytes> sealed = WrapSealed(file, answer.value_or(""));
            if (!sealed) {
                return 0;
            }
            file = std::move(*sealed);
#else
            return 0;
#endif
        }
    }
    ClampParameters(file);

    MemoryFileSystem files;
    files.Put(kInputPath, file);
    RegisterGrid grid = EarlierGrid();
    FileState before;
    before.CurrentFileName = "/fuzz/earlier.vny";
    before.Password = "régi";
    before.KeptRegisterFields = "kept";
    before.Archived.holdings = {RowTexts{"Korábbi archívum"}};
    FileState state = before;
    int asked = 0;
    Outcome<OpenOutcome> opened;
    try {
        opened = ReadRegisterFile(
            kInputPath, state, grid,
            [&] {
                ++asked;
                return answer;
            },
            kTax, kYear, files);
    } catch (const RecalculationAfterOpenError&) {
        FUZZ_CHECK(state.CurrentFileName == kInputPath);
        return 0;  // opened, with a cell that does not compute: a save would refuse it
    }
    FUZZ_CHECK(asked <= 1);
    FUZZ_CHECK(asked == 0 || IsProtectedRegisterFile(file));
    if (opened == OpenOutcome::Refused) {
        FUZZ_CHECK(grid.Cells() == EarlierGrid().Cells() &&
                   grid.Cursor() == EarlierGrid().Cursor());
        FUZZ_CHECK(state.CurrentFileName == before.CurrentFileName &&
                   state.Password == before.Password &&
                   state.KeptRegisterFields == before.KeptRegisterFields &&
                   state.Archived == before.Archived && !state.Known);
        FUZZ_CHECK(!opened.refusal.empty() || (asked == 1 && !answer));
        FUZZ_CHECK(opened.refusal != kWrongPasswordMessage || asked == 1);
        return 0;
    }
    FUZZ_CHECK(opened.refusal.empty());
    FUZZ_CHECK(asked == (state.PasswordSet ? 1 : 0));
    FUZZ_CHECK(state.Form == FileForm::RegisterFile && state.CurrentFileName == kInputPath);
    FUZZ_CHECK(TextsWithinLimits(grid));

    // Saved again (under the key it was opened with) and read back: the same
    // cells, the same kept fields, and no key derived by the save.
    state.CurrentFileName = kCopyPath;
    Outcome<SaveOutcome> saved = SaveRegisterFile(state, grid, false, kYear, files);
    if (saved == SaveOutcome::Refused) {
        // Only a register whose rows are not complete, as the check refuses.
        FUZZ_CHECK(FirstIncompleteRow(grid).has_value() && saved.refusal.starts_with("Hiba a(z) "));
        return 0;
    }
    RegisterGrid reread;
    FileState again;
    const Outcome<OpenOutcome> read = ReadRegisterFile(
        kCopyPath, again, reread, [&] { return answer; }, kTax, kYear, files);
    FUZZ_CHECK(read == OpenOutcome::Opened);
    FUZZ_CHECK(reread.Cells() == grid.Cells());
    FUZZ_CHECK(again.Archived == state.Archived);
    FUZZ_CHECK(again.KeptRegisterFields == state.KeptRegisterFields);
    FUZZ_CHECK(again.PasswordSet == state.PasswordSet);
    if (!state.PasswordSet) {
        const Bytes first = *files.Find(kCopyPath);
        again.CurrentFileName = "/fuzz/third.vny";
        FUZZ_CHECK(SaveRegisterFile(again, reread, false, kYear, files) == SaveOutcome::Saved);
        FUZZ_CHECK(*files.Find(again.CurrentFileName) == first);
    }
    return 0;
}
