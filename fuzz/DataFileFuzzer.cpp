// Fuzz target: ReadDataFile on arbitrary bytes (DataFileInput.h tells how an
// input is read), then the saved copy of whatever it accepted read back again.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataFileInput.h"
#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "datafile/DataFile.h"
#include "register/ConversionError.h"
#include "register/Cp1250.h"
#include "register/RegisterGrid.h"

namespace valdorinka::fuzz {
namespace {

const std::filesystem::path kInputPath = "/fuzz/register.dat";
const std::filesystem::path kCopyPath = "/fuzz/copy.dat";
const std::filesystem::path kEarlierPath = "/fuzz/earlier.dat";
constexpr std::string_view kEarlierPassword = "régi";

// The in-memory grid, counting the brackets of bulk changes that a view relies
// on: every BeginRowsChange must be closed by an EndRowsChange, whatever way
// the operation ends.
class ViewGrid : public RegisterGrid {
  public:
    void BeginRowsChange() override { ++openChanges_; }
    void EndRowsChange() override {
        FUZZ_CHECK(openChanges_ > 0);
        --openChanges_;
    }
    int OpenChanges() const noexcept { return openChanges_; }

  private:
    int openChanges_ = 0;
};

bool SameFileState(const FileState& a, const FileState& b) {
    return a.CurrentFileName == b.CurrentFileName && a.Password == b.Password &&
           a.PasswordSet == b.PasswordSet && a.KeystreamSeed == b.KeystreamSeed &&
           a.RecordBuffer == b.RecordBuffer;
}

bool SameCells(const RegisterGrid& a, const RegisterGrid& b, int firstColumn) {
    for (int row = 0; row < RowCount; ++row) {
        for (int column = firstColumn; column <= LastDataColumn; ++column) {
            if (a.Cell(column, row) != b.Cell(column, row)) {
                return false;
            }
        }
    }
    return true;
}

bool SameGrid(const RegisterGrid& a, const RegisterGrid& b) {
    return SameCells(a, b, ColRowNumber) && a.Cursor() == b.Cursor() && a.TopRow() == b.TopRow();
}

// Brings a grid back to the register that stands before a read: empty, or
// one that a read that gives up must leave and one that completes must
// replace entirely. Only filled cells are emptied: far cheaper than building
// a register anew on every run.
void ResetGrid(RegisterGrid& grid, bool filled) {
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            if (!grid.Cell(column, row).empty()) {
                grid.SetCell(column, row, std::string());
            }
        }
    }
    grid.SetCursor({ColName, 0});
    grid.SetTopRow(0);
    grid.ClearMessages();
    grid.SetPasswordHandler(nullptr);
    if (filled) {
        const RowTexts rows[] = {
            {"Korábbi kötvény", "500\u00A0000", "6,50", "12", "2023.05.01", "2024.05.01",
             "27\u00A0625", "527\u00A0625"},
            {"félig", "", "", "", "", "", "", ""},
        };
        grid.Cells().SetRow(0, rows[0]);
        grid.Cells().SetRow(7, rows[1]);
        grid.Cells().SetRow(LastRow, rows[0]);
        grid.SetCursor({ColInterest, 7});
        grid.SetTopRow(5);
    }
}

const RegisterGrid& EarlierGrid(bool filled) {
    static const RegisterGrid grids[2] = {
        [] {
            RegisterGrid grid;
            ResetGrid(grid, false);
            return grid;
        }(),
        [] {
            RegisterGrid grid;
            ResetGrid(grid, true);
            return grid;
        }(),
    };
    return grids[filled ? 1 : 0];
}

FileState EarlierState(const DataFileCase& input) {
    FileState state;
    state.CurrentFileName = kEarlierPath;
    state.Password = kEarlierPassword;
    state.PasswordSet = (input.flags & kPasswordSetBefore) != 0;
    state.KeystreamSeed = 0x5EED5EEDu;
    state.RecordBuffer.fill(0xA5);
    return state;
}

bool AnyCheckByte(const std::vector<unsigned char>& file) {
    return std::any_of(file.begin() + kCheckOffset, file.begin() + kCheckOffset + kCheckSize,
                       [](unsigned char byte) { return byte != 0; });
}

bool MagicMatches(const std::vector<unsigned char>& file) {
    return file.size() >= kRecordSize &&
           std::equal(kMagic.begin(), kMagic.end(), file.begin(),
                      [](char magic, unsigned char byte) {
                          return static_cast<unsigned char>(magic) == byte;
                      });
}

// The check bytes that a file protected with `password` carries.
bool CheckBytesMatch(const std::vector<unsigned char>& file, std::string_view password) {
    std::uint32_t seed = PasswordSeed(password);
    const std::array<unsigned char, kCheckSize> check = MakeCheckBytes(seed);
    return std::equal(check.begin(), check.end(), file.begin() + kCheckOffset);
}

// What saving an unprotected file's holdings again must write: the header
// with zeros after the magic, and each record with the bytes of its name that
// are not 0 moved to the front.
std::vector<unsigned char> NormalisedFile(const std::vector<unsigned char>& file) {
    std::vector<unsigned char> normal(file);
    std::fill(normal.begin() + kMagicSize, normal.begin() + kRecordSize, 0);
    for (std::size_t at = kRecordSize; at < normal.size(); at += kRecordSize) {
        const auto name = normal.begin() + static_cast<std::ptrdiff_t>(at + kNameOffset);
        std::stable_partition(name, name + kNameSize, [](unsigned char byte) { return byte != 0; });
    }
    return normal;
}

void CheckRefusal(const DataFileCase& input, const RegisterGrid& grid, int prompts) {
    const std::vector<unsigned char>& file = input.file;
    FUZZ_CHECK(file.size() >= kRecordSize);
    const std::vector<std::string>& messages = grid.Messages();
    if (!MagicMatches(file)) {
        FUZZ_CHECK(prompts == 0);
        FUZZ_CHECK(messages.size() == 1 && messages[0] == kInvalidFileMessage);
    } else if (prompts == 1 && (input.flags & kCancelPrompt) != 0) {
        FUZZ_CHECK(AnyCheckByte(file));
        FUZZ_CHECK(messages.empty());
    } else if (prompts == 1 && messages.size() == 1 && messages[0] == kWrongPasswordMessage) {
        FUZZ_CHECK(AnyCheckByte(file) && !CheckBytesMatch(file, input.answer));
    } else {
        FUZZ_CHECK(prompts == (AnyCheckByte(file) ? 1 : 0));
        FUZZ_CHECK(prompts == 0 || CheckBytesMatch(file, input.answer));
        FUZZ_CHECK(messages.size() == 1 && messages[0] == kTooManyHoldingsMessage);
        FUZZ_CHECK(file.size() / kRecordSize - 1 > kMaxHoldingRecords);
    }
}

// The register after a completed read: `holdings` rows from row 0, each with
// the typed and the computed columns filled, every row after them empty.
void CheckLoadedRegister(const RegisterGrid& grid, std::size_t holdings) {
    FUZZ_CHECK(holdings <= kMaxHoldingRecords);
    for (int row = 0; row < RowCount; ++row) {
        const bool holding = static_cast<std::size_t>(row) < holdings;
        for (int column = ColFaceValue; column <= LastDataColumn; ++column) {
            FUZZ_CHECK(grid.Cell(column, row).empty() != holding);
        }
        const std::string& name = grid.Cell(ColName, row);
        std::size_t characters = 0;
        FUZZ_CHECK(IsValidUtf8(name, &characters));
        FUZZ_CHECK(characters <= MaxNameLength);
        FUZZ_CHECK(CharCount(name) == characters);
        FUZZ_CHECK(holding || name.empty());
    }
    FUZZ_CHECK(grid.Cursor() == (CellPos{ColName, 0}));
    FUZZ_CHECK(grid.TopRow() == 0);
}

// Saves what was read and reads the saved file back: the same cell texts, and
// saving those again gives the same bytes.
void CheckSaveRoundTrip(const DataFileCase& input, const FileState& state, ViewGrid& grid,
                        std::size_t holdings, MemoryFileSystem& files) {
    bool nameless = false;
    for (int row = 0; row < static_cast<int>(holdings); ++row) {
        nameless = nameless || grid.Cell(ColName, row).empty();
    }
    const bool withBackup = (input.flags & kSaveWithBackup) != 0;
    FileState saving = state;
    grid.ClearMessages();
    // A holding record whose name bytes are all 0 reads as a row without a
    // name, which the completeness check refuses to save.
    const bool refused = SaveDataFile(saving, grid, withBackup, input.currentYear, files);
    FUZZ_CHECK(grid.OpenChanges() == 0);
    FUZZ_CHECK(refused == nameless);
    if (refused) {
        FUZZ_CHECK(grid.Messages().size() == 1);
        FUZZ_CHECK(files.FileCount() == 1 && *files.Find(kInputPath) == input.file);
        return;
    }

    const MemoryFileSystem::Bytes saved = *files.Find(kInputPath);
    FUZZ_CHECK(saved.size() == kRecordSize * (1 + holdings));
    FUZZ_CHECK(MagicMatches(saved) && AnyCheckByte(saved) == state.PasswordSet);
    if (!input.file.empty() && !state.PasswordSet) {
        FUZZ_CHECK(saved == NormalisedFile(input.file));
    } else if (!input.file.empty()) {
        // The same password gives the same check bytes.
        FUZZ_CHECK(std::equal(saved.begin(), saved.begin() + kNameSize, input.file.begin()));
    }
    if (withBackup) {
        const MemoryFileSystem::Bytes* backup = files.Find(BackupFileName(kInputPath));
        FUZZ_CHECK(backup != nullptr && *backup == input.file);
        FUZZ_CHECK(files.FileCount() == 2);
    } else {
        FUZZ_CHECK(files.FileCount() == 1);
    }

    FileState again;
    static ViewGrid reread;
    ResetGrid(reread, false);
    int prompts = 0;
    reread.SetPasswordHandler([&]() -> std::optional<std::string> {
        ++prompts;
        return saving.Password;
    });
    FUZZ_CHECK(!ReadDataFile(kInputPath, again, reread, input.interestTaxPercent, input.currentYear,
                             files));
    FUZZ_CHECK(reread.OpenChanges() == 0);
    FUZZ_CHECK(prompts == (state.PasswordSet ? 1 : 0));
    FUZZ_CHECK(again.PasswordSet == state.PasswordSet);
    FUZZ_CHECK(SameCells(grid, reread, FirstDataColumn));

    again.CurrentFileName = kCopyPath;
    FUZZ_CHECK(!SaveDataFile(again, reread, false, input.currentYear, files));
    FUZZ_CHECK(*files.Find(kCopyPath) == saved);
}

}  // namespace
}  // namespace valdorinka::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace valdorinka;
    using namespace valdorinka::fuzz;

    const DataFileCase input = DecodeDataFileCase(data, size);
    MemoryFileSystem files;
    files.Put(kInputPath, input.file);

    const bool filled = (input.flags & kFilledBefore) != 0;
    static ViewGrid grid;
    ResetGrid(grid, filled);
    const FileState before = EarlierState(input);
    FileState state = before;
    int prompts = 0;
    grid.SetPasswordHandler([&]() -> std::optional<std::string> {
        ++prompts;
        if ((input.flags & kCancelPrompt) != 0) {
            return std::nullopt;
        }
        return input.answer;
    });
    const auto unchanged = [&] {
        return SameGrid(grid, EarlierGrid(filled)) && SameFileState(state, before);
    };

    bool refused = false;
    try {
        refused = ReadDataFile(kInputPath, state, grid, input.interestTaxPercent, input.currentYear,
                               files);
    } catch (const ConversionError&) {
        // A start date outside the years 1 to 9999, or a maturity past 9999.
        FUZZ_CHECK(unchanged() && grid.OpenChanges() == 0);
        FUZZ_CHECK(input.file.size() >= 2 * kRecordSize);
        return 0;
    } catch (const DataFileError& error) {
        FUZZ_CHECK(unchanged() && grid.OpenChanges() == 0);
        FUZZ_CHECK(input.file.size() % kRecordSize != 0);
        FUZZ_CHECK(error.path() == kInputPath);
        return 0;
    }
    FUZZ_CHECK(grid.OpenChanges() == 0);
    FUZZ_CHECK(prompts <= 1);
    if (refused) {
        FUZZ_CHECK(unchanged());
        CheckRefusal(input, grid, prompts);
        return 0;
    }

    FUZZ_CHECK(grid.Messages().empty());
    FUZZ_CHECK(state.CurrentFileName == kInputPath);
    std::size_t holdings = 0;
    if (input.file.empty()) {
        FUZZ_CHECK(prompts == 0);
        FUZZ_CHECK(state.PasswordSet == before.PasswordSet);
        FUZZ_CHECK(state.Password == kEarlierPassword);
    } else {
        FUZZ_CHECK(input.file.size() % kRecordSize == 0);
        holdings = input.file.size() / kRecordSize - 1;
        FUZZ_CHECK(state.PasswordSet == AnyCheckByte(input.file));
        FUZZ_CHECK(prompts == (state.PasswordSet ? 1 : 0));
        FUZZ_CHECK(state.Password ==
                   (state.PasswordSet ? std::string_view(input.answer) : kEarlierPassword));
        FUZZ_CHECK(!state.PasswordSet || CheckBytesMatch(input.file, input.answer));
    }
    CheckLoadedRegister(grid, holdings);
    CheckSaveRoundTrip(input, state, grid, holdings, files);
    return 0;
}
