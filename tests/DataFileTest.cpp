// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RegisterFixtures.h"
#include "TempFolder.h"
#include "datafile/DataFile.h"
#include "register/Calendar.h"
#include "register/Recalculation.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Holding;
using testing::NoPassword;
using testing::PutHolding;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr int kYear = 2024;
constexpr std::uint8_t kTax = 15;

Bytes Header(std::string_view magic = "VALDORINKA") {
    Bytes header(kRecordSize, 0);
    std::copy(magic.begin(), magic.end(), header.begin());
    return header;
}

// A valid holding record: name "X", 1 Ft, 0,00 %, 1 month from 2000-01-01.
Bytes PlainHolding(std::int32_t startDay = 36526) {
    RecordBytes bytes{};
    HoldingRecord holding;
    holding.Name[0] = 'X';
    holding.FaceValue = 1;
    holding.Months = 1;
    holding.StartDate = startDay;
    EncodeRecord(holding, bytes);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::string Hex(const Bytes& bytes) {
    std::string out;
    for (const unsigned char b : bytes) {
        static const char* digits = "0123456789ABCDEF";
        if (!out.empty()) {
            out += ' ';
        }
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

const Holding kBond{"Állampapír 2024/A", "1" NB "000" NB "000", "5,25", "12", "2000.01.01"};
const Holding kBill{"Kincstárjegy", "-250" NB "000", "7,50", "6", "2023.03.15"};
const Holding kLong{"abcdefghijklmnopqrstuvwxyzőŐűŰ", "0", "0,00", "255", "9000.12.31"};

TEST(DataFileRecords, CellTextsBecomeLittleEndianFieldsAtTheirOffsets) {
    const struct {
        const char* what;
        Holding holding;
        std::size_t offset;
        const char* bytes;
    } cases[] = {
        {"face value 1 000 000", kBond, kFaceValueOffset, "40 42 0F 00"},
        {"negative face value", kBill, kFaceValueOffset, "70 2F FC FF"},
        {"interest 5,25 as 525", kBond, kInterestOffset, "0D 02"},
        {"interest with one decimal keeps the low 16 bits of 7005",
         {"x", "1", "700,5", "1", "2000.1.1"},
         kInterestOffset,
         "5D 1B"},
        {"months", kLong, kMonthsOffset, "FF"},
        {"2000-01-01 as day 36526", kBond, kStartDateOffset, "AE 8E 00 00"},
        {"day 0 is 1899-12-30",
         {"x", "1", "1", "1", "1899.12.30"},
         kStartDateOffset,
         "00 00 00 00"},
        {"a date before day 0 is negative",
         {"x", "1", "1", "1", "1899.12.29"},
         kStartDateOffset,
         "FF FF FF FF"},
        {"a two-digit year", {"x", "1", "1", "1", "99.1.2"}, kStartDateOffset, "42 8D 00 00"},
        {"the name as code-page-1250 bytes, zero after its end",
         {"Ősz ű", "1", "1", "1", "2000.1.1"},
         kNameOffset,
         "D5 73 7A 20 FB 00 00 00"},
    };
    for (const auto& c : cases) {
        RegisterGrid grid;
        PutHolding(grid, 0, c.holding);
        RecordBytes bytes{};
        EncodeRecord(HoldingFromRow(grid, 0, kYear), bytes);
        const std::size_t count = (std::string_view(c.bytes).size() + 1) / 3;
        EXPECT_EQ(Hex(Bytes(bytes.begin() + c.offset, bytes.begin() + c.offset + count)), c.bytes)
            << c.what;
    }
}

TEST(DataFileRecords, NamesKeepThirtyCharactersAndSkipZeroBytes) {
    RegisterGrid grid;
    PutHolding(grid, 0, kLong);
    PutHolding(grid, 1, {kLong.name + "tail", "1", "1", "1", "2000.1.1"});
    for (int row = 0; row < 2; ++row) {
        RecordBytes bytes{};
        EncodeRecord(HoldingFromRow(grid, row, kYear), bytes);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + kNameSize),
                  "abcdefghijklmnopqrstuvwxyz\xF5\xD5\xFB\xDB");
        EXPECT_EQ(HoldingTexts(DecodeHoldingRecord(bytes))[ColName - 1], kLong.name) << row;
    }

    HoldingRecord holding;
    const std::string_view stored("ab\0\0cd\0\xE1", 8);
    std::copy(stored.begin(), stored.end(), holding.Name.begin());
    EXPECT_EQ(HoldingTexts(holding)[ColName - 1], "abcdá");
}

TEST(DataFileRecords, ADayOutsideTheYearsOneTo9999DoesNotDecode) {
    HoldingRecord holding;
    holding.StartDate = kLastDay + 1;
    EXPECT_EQ(testing::ConversionErrorOf([&] { HoldingTexts(holding); }),
              "Invalid argument to date encode");
}

// Whether "X.BAK" names the backup copy "X.bak" itself: only where file names
// ignore case.
#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

TEST(DataFileBackupName, ReplacesTheExtensionOfTheFileNamePart) {
    const struct {
        const char* file;
        const char* backup;
        bool isBackup;
    } cases[] = {
        {"portfolio.dat", "portfolio.bak", false},
        {"dir/report.txt", "dir/report.bak", false},
        {"dir.v1/noext", "dir.v1/noext.bak", false},
        {"a.b.c", "a.b.bak", false},
        {".hidden", ".bak", false},
        {"old.bak", "old.bak", true},
        {"OLD.BAK", "OLD.bak", kNamesIgnoreCase},
        {"old.Bak", "old.bak", kNamesIgnoreCase},
        {"old.bak1", "old.bak", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupFileName(c.file), fs::path(c.backup)) << c.file;
        EXPECT_EQ(IsBackupFileName(c.file), c.isBackup) << c.file;
    }
}

class DataFileTest : public ::testing::Test {
  protected:
    // Saves `grid` to `name` in the test's folder; true when refused.
    bool Save(const char* name, Grid& grid, bool backup = true) {
        state.CurrentFileName = folder / name;
        Outcome<SaveOutcome> saved = SaveDataFile(state, grid, backup, kYear);
        refusal = std::move(saved.refusal);
        return saved == SaveOutcome::Refused;
    }
    bool Read(const char* name, Grid& grid, const PasswordPrompt& askPassword = NoPassword) {
        Outcome<OpenOutcome> read =
            ReadDataFile(folder / name, state, grid, askPassword, kTax, kYear);
        refusal = std::move(read.refusal);
        return read == OpenOutcome::Refused;
    }

    TempFolder folder;
    FileState state;
    // The text of the last Save or Read.
    std::string refusal;
};

TEST_F(DataFileTest, HoldingsReadBackInRowOrderWithoutGaps) {
    RegisterGrid written;
    PutHolding(written, 3, kBond);
    PutHolding(written, 10, kBill);
    PutHolding(written, 998, kLong);
    ASSERT_FALSE(Save("portfolio.dat", written));
    EXPECT_EQ(fs::file_size(folder / "portfolio.dat"), 4 * kRecordSize);

    RegisterGrid read;
    PutHolding(read, 500, kBond);  // whatever was there goes
    read.SetCursor({3, 7});
    state = FileState{};
    ASSERT_FALSE(Read("portfolio.dat", read));

    RegisterGrid expected;
    PutHolding(expected, 0, kBond);
    PutHolding(expected, 1, kBill);
    PutHolding(expected, 2, kLong);
    Recalculate(expected, kTax, kYear);
    for (int row = 0; row < RowCount; ++row) {
        ASSERT_EQ(read.Cells().Row(row), expected.Cells().Row(row)) << "row " << row;
    }
    EXPECT_EQ(read.Cell(ColPayout, 0), "1" NB "044" NB "625");
    EXPECT_EQ(read.Cursor(), (CellPos{ColName, 0}));
    EXPECT_EQ(state.CurrentFileName, folder / "portfolio.dat");
    EXPECT_EQ(refusal, "");

    // What was read writes the same bytes again.
    ASSERT_FALSE(Save("again.dat", read));
    EXPECT_EQ(ReadBytes(folder / "again.dat"), ReadBytes(folder / "portfolio.dat"));
}

TEST_F(DataFileTest, AnEmptyRegisterIsTheHeaderAlone) {
    RegisterGrid empty;
    ASSERT_FALSE(Save("empty.dat", empty));
    EXPECT_EQ(ReadBytes(folder / "empty.dat"), Header());

    RegisterGrid read;
    PutHolding(read, 0, kBond);
    ASSERT_FALSE(Read("empty.dat", read));
    EXPECT_EQ(read.Cell(ColName, 0), "");
}

TEST_F(DataFileTest, AZeroByteFileGivesAnEmptyRegisterAndKeepsThePassword) {
    WriteBytes(folder / "zero.dat", {});
    state.PasswordSet = true;
    state.Password = "titok";
    RegisterGrid grid;
    PutHolding(grid, 0, kBond);
    ASSERT_FALSE(Read("zero.dat", grid, []() -> std::optional<std::string> {
        ADD_FAILURE() << "no header, no prompt";
        return std::nullopt;
    }));
    EXPECT_EQ(grid.Cell(ColName, 0), "");
    EXPECT_EQ(refusal, "");
    EXPECT_TRUE(state.PasswordSet);
    EXPECT_EQ(state.Password, "titok");
    EXPECT_EQ(state.CurrentFileName, folder / "zero.dat");
}

// Every way an open can fail leaves the register and the whole state as they were.
TEST_F(DataFileTest, AFailedOpenLeavesRegisterAndStateAlone) {
    Bytes thousand = Header();
    for (int k = 0; k < 1000; ++k) {
        const Bytes holding = PlainHolding();
        thousand.insert(thousand.end(), holding.begin(), holding.end());
    }
    const Bytes maximal(thousand.begin(), thousand.end() - kRecordSize);
    const Bytes header = Header();
    const RowTexts bondRow = [] {
        RegisterGrid grid;
        PutHolding(grid, 0, kBond);
        return grid.Cells().Row(0);
    }();
    enum Outcome { Refused, FileError, BadConversion, Read };
    const struct {
        const char* what;
        Bytes content;
        Outcome outcome;
        const char* message;
    } cases[] = {
        {"wrong magic", Concat({Header("VALDORINKB"), PlainHolding()}), Refused,
         "Érvénytelen fájl!"},
        {"magic in lower case", Concat({Header("valdorinka"), PlainHolding()}), Refused,
         "Érvénytelen fájl!"},
        {"magic cut short by a 0 byte", Header("VALDORINK"), Refused, "Érvénytelen fájl!"},
        {"shorter than a header", Bytes(header.begin(), header.begin() + 20), FileError,
         "41 bájtnál rövidebb"},
        {"a trailing piece after the records",
         Concat({Header(), PlainHolding(), PlainHolding(), Bytes(40, 0)}), FileError,
         "41 bájtnál rövidebb darab áll; az ép tételek a \"valdorinka-cli export --salvage\""},
        {"1000 holdings", thousand, Refused,
         "A fájl 999-nél több tételt tartalmaz, ezért nem nyitható meg!"},
        {"1000 holdings and a trailing piece", Concat({thousand, Bytes(3, 0)}), Refused,
         "A fájl 999-nél több tételt tartalmaz, ezért nem nyitható meg!"},
        {"a start date past 9999", Concat({Header(), PlainHolding(), PlainHolding(kLastDay + 1)}),
         BadConversion, "Invalid argument to date encode"},
        {"999 holdings are read", maximal, Read, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder / "case.dat", c.content);
        RegisterGrid grid;
        PutHolding(grid, 0, kBond);
        PutHolding(grid, 998, kBill);
        FileState before;
        before.CurrentFileName = "previous.dat";
        before.Password = "régi";
        before.PasswordSet = true;
        state = before;

        std::string message;
        Outcome outcome = Read;
        try {
            if (DataFileTest::Read("case.dat", grid)) {
                outcome = Refused;
                message = refusal;
                EXPECT_NE(refusal, "");
            }
        } catch (const DataFileError& error) {
            outcome = FileError;
            message = error.what();
            EXPECT_EQ(error.path(), folder / "case.dat");
        } catch (const ConversionError& error) {
            outcome = BadConversion;
            message = error.what();
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        if (outcome == Read) {
            EXPECT_EQ(grid.Cell(ColName, 998), "X");
            EXPECT_EQ(grid.Cell(ColMaturity, 998), "2000.02.01");
            continue;
        }
        EXPECT_EQ(grid.Cells().Row(0), bondRow);
        EXPECT_EQ(grid.Cell(ColName, 998), kBill.name);
        EXPECT_EQ(grid.Cell(ColName, 1), "");
        EXPECT_EQ(state.CurrentFileName, before.CurrentFileName);
        EXPECT_EQ(state.Password, before.Password);
        EXPECT_EQ(state.PasswordSet, before.PasswordSet);
    }
}

// A file that decodes completes its open even when a maturity passes 9999:
// the register and the state are the file's, the rows before the failing one
// are recomputed, and the error comes after. Mended, the register saves and
// opens again.
TEST_F(DataFileTest, AnOpenWhoseRecalculationFailsCompletesThenReports) {
    WriteBytes(folder / "late.dat",
               Concat({Header(), PlainHolding(), PlainHolding(kLastDay), PlainHolding()}));
    RegisterGrid grid;
    PutHolding(grid, 5, kBond);
    state.CurrentFileName = "previous.dat";
    state.Password = "régi";
    state.PasswordSet = true;
    try {
        static_cast<void>(Read("late.dat", grid));
        ADD_FAILURE() << "the recalculation error was not reported";
    } catch (const RecalculationAfterOpenError& error) {
        EXPECT_STREQ(error.what(), "Invalid argument to date encode");
    }
    EXPECT_EQ(state.CurrentFileName, folder / "late.dat");
    EXPECT_FALSE(state.PasswordSet);
    EXPECT_EQ(grid.Cell(ColMaturity, 0), "2000.02.01");
    EXPECT_EQ(grid.Cell(ColStart, 1), "9999.12.31");
    EXPECT_EQ(grid.Cell(ColMaturity, 1), "");
    EXPECT_EQ(grid.Cell(ColName, 2), "X");
    EXPECT_EQ(grid.Cell(ColName, 5), "");

    grid.SetCell(ColStart, 1, "9999.11.30");
    ASSERT_EQ(SaveDataFile(state, grid, false, kYear), SaveOutcome::Saved);
    RegisterGrid again;
    FileState reopened;
    ASSERT_EQ(ReadDataFile(folder / "late.dat", reopened, again, NoPassword, kTax, kYear),
              OpenOutcome::Opened);
    EXPECT_EQ(again.Cell(ColMaturity, 1), "9999.12.30");
    EXPECT_EQ(again.Cell(ColMaturity, 2), "2000.02.01");
}

// A damaged end is left unread and counted; the checks of the header stay.
TEST_F(DataFileTest, SalvageLoadsTheCompleteRecordsOfADamagedFile) {
    const struct {
        const char* what;
        Bytes content;
        OpenOutcome outcome;
        std::size_t unreadable;
        int holdings;
    } cases[] = {
        {"a trailing piece", Concat({Header(), PlainHolding(), PlainHolding(), Bytes(17, 7)}),
         OpenOutcome::Opened, 17, 2},
        {"an intact file", Concat({Header(), PlainHolding()}), OpenOutcome::Opened, 0, 1},
        {"only the header and a piece", Concat({Header(), Bytes(40, 0)}), OpenOutcome::Opened, 40,
         0},
        {"wrong magic", Concat({Header("VALDORINKB"), PlainHolding(), Bytes(3, 0)}),
         OpenOutcome::Refused, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder / "damaged.dat", c.content);
        RegisterGrid grid;
        FileState salvaged;
        const SalvagedFile salvage =
            SalvageDataFile(folder / "damaged.dat", salvaged, grid, NoPassword, kTax, kYear);
        EXPECT_EQ(salvage.outcome, c.outcome);
        EXPECT_EQ(salvage.unreadableBytes, c.unreadable);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(grid.Cell(ColName, row), row < c.holdings ? "X" : "");
        }
        if (c.holdings > 0) {
            EXPECT_EQ(grid.Cell(ColMaturity, c.holdings - 1), "2000.02.01");
        }
    }
    WriteBytes(folder / "damaged.dat", Bytes(20, 0));
    RegisterGrid grid;
    FileState salvaged;
    EXPECT_THROW(static_cast<void>(SalvageDataFile(folder / "damaged.dat", salvaged, grid,
                                                   NoPassword, kTax, kYear)),
                 DataFileError);
}

// A record that can't be used stops no rescue: one whose maturity passes 9999
// keeps its typed cells, one without a start date is left out, and both are
// named with their place in the file; the other records are computed.
TEST_F(DataFileTest, SalvageNamesTheRecordsItCantUseAndKeepsTheOthers) {
    WriteBytes(folder / "late.dat",
               Concat({Header(), PlainHolding(), PlainHolding(kLastDay), PlainHolding(kLastDay + 1),
                       PlainHolding(), Bytes(5, 1)}));
    RegisterGrid grid;
    FileState salvaged;
    SalvagedFile salvage;
    ASSERT_NO_THROW(
        salvage = SalvageDataFile(folder / "late.dat", salvaged, grid, NoPassword, kTax, kYear));
    EXPECT_EQ(salvage.outcome, OpenOutcome::Opened);
    EXPECT_EQ(salvage.unreadableBytes, 5u);
    ASSERT_EQ(salvage.unusable.size(), 2u);
    EXPECT_EQ(salvage.unusable[0].record, 2u);
    EXPECT_EQ(salvage.unusable[0].reason, "Invalid argument to date encode");
    EXPECT_EQ(salvage.unusable[1].record, 3u);
    EXPECT_EQ(salvage.unusable[1].reason, "Invalid argument to date encode");
    EXPECT_EQ(grid.Cell(ColMaturity, 0), "2000.02.01");
    EXPECT_EQ(grid.Cell(ColStart, 1), "9999.12.31");
    EXPECT_EQ(grid.Cell(ColMaturity, 1), "");
    EXPECT_EQ(grid.Cell(ColPayout, 1), "");
    EXPECT_EQ(grid.Cell(ColName, 2), "X");
    EXPECT_EQ(grid.Cell(ColMaturity, 2), "2000.02.01");
    EXPECT_EQ(grid.Cell(ColName, 3), "");
}

// The protection of a file that a command is about to replace, read from its
// header as an open checks it.
TEST_F(DataFileTest, ReadProtectionTellsWhatTheHeaderSays) {
    {
        RegisterGrid grid;
        PutHolding(grid, 0, kBond);
        FileState secret;
        secret.CurrentFileName = folder / "secret.dat";
        secret.PasswordSet = true;
        secret.Password = "tíz";
        ASSERT_EQ(SaveDataFile(secret, grid, false, kYear), SaveOutcome::Saved);
    }
    WriteBytes(folder / "plain.dat", Concat({Header(), PlainHolding()}));
    WriteBytes(folder / "empty.dat", {});
    WriteBytes(folder / "short.dat", Bytes(20, 'V'));
    WriteBytes(folder / "other.dat", Header("VALDORINKB"));
    using Kind = FileProtection::Kind;
    const struct {
        const char* file;
        std::optional<std::string> answer;
        Kind kind;
        const char* password;
        const char* message;
    } cases[] = {
        {"missing.dat", std::nullopt, Kind::NoHeader, "", nullptr},
        {"empty.dat", std::nullopt, Kind::NoHeader, "", nullptr},
        {"plain.dat", std::nullopt, Kind::Unprotected, "", nullptr},
        {"secret.dat", "tíz", Kind::Protected, "tíz", nullptr},
        {"secret.dat", "rossz", Kind::Refused, "", "Hibás jelszó!"},
        {"secret.dat", std::nullopt, Kind::Refused, "", nullptr},
        {"short.dat", std::nullopt, Kind::Refused, "", "Érvénytelen fájl!"},
        {"other.dat", std::nullopt, Kind::Refused, "", "Érvénytelen fájl!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.answer.value_or("(cancel)"));
        int asked = 0;
        const FileProtection protection = ReadProtection(folder / c.file, [&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(protection.outcome, c.kind);
        EXPECT_EQ(protection.password, c.password);
        EXPECT_EQ(asked, std::string(c.file) == "secret.dat" ? 1 : 0);
        EXPECT_EQ(protection.outcome.refusal, c.message ? c.message : "");
    }
    EXPECT_THROW(static_cast<void>(ReadProtection(folder.Path(), NoPassword)), DataFileError);
}

TEST_F(DataFileTest, AMissingFileIsAnErrorWithPathAndReason) {
    RegisterGrid grid;
    try {
        static_cast<void>(Read("missing.dat", grid));
        ADD_FAILURE() << "no error";
    } catch (const DataFileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find((folder / "missing.dat").string()), std::string::npos) << message;
        EXPECT_NE(message.find(std::generic_category().message(ENOENT)), std::string::npos)
            << message;
    }
}

TEST_F(DataFileTest, BackupCopyHoldsThePreviousVersion) {
    RegisterGrid first;
    PutHolding(first, 0, kBond);
    RegisterGrid second;
    PutHolding(second, 0, kBill);
    RegisterGrid third;
    PutHolding(third, 0, kLong);
    const Bytes v1 = [&] {
        EXPECT_FALSE(Save("v.dat", first));
        return ReadBytes(folder / "v.dat");
    }();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"v.dat"}) << "no previous file: no backup";

    ASSERT_FALSE(Save("v.dat", second));
    const Bytes v2 = ReadBytes(folder / "v.dat");
    EXPECT_EQ(ReadBytes(folder / "v.bak"), v1);

    ASSERT_FALSE(Save("v.dat", third));
    EXPECT_EQ(ReadBytes(folder / "v.bak"), v2) << "the older backup is replaced";
    EXPECT_NE(ReadBytes(folder / "v.dat"), v2);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"v.bak", "v.dat"}));

    ASSERT_FALSE(Save("v.dat", first, /*backup=*/false));
    EXPECT_EQ(ReadBytes(folder / "v.bak"), v2) << "disabled: the backup stays as it was";
    EXPECT_EQ(ReadBytes(folder / "v.dat"), v1);
}

TEST_F(DataFileTest, NoBackupForAFileWithoutExtensionOrWithTheBackupExtension) {
    RegisterGrid first;
    PutHolding(first, 0, kBond);
    RegisterGrid second;
    PutHolding(second, 0, kBill);
    for (const char* name : {"plain", "old.bak"}) {
        ASSERT_FALSE(Save(name, first));
        ASSERT_FALSE(Save(name, second));
    }
    // "plain" keeps plain.bak; "old.bak" is saved anew without a copy of itself.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"old.bak", "plain", "plain.bak"}));
    EXPECT_EQ(ReadBytes(folder / "old.bak"), ReadBytes(folder / "plain"));
}

#ifndef _WIN32
// Where case matters, "X.BAK" and its backup "X.bak" are two files.
TEST_F(DataFileTest, AnUpperCaseBakExtensionKeepsABackupWhereCaseMatters) {
    RegisterGrid first;
    PutHolding(first, 0, kBond);
    RegisterGrid second;
    PutHolding(second, 0, kBill);
    ASSERT_FALSE(Save("X.BAK", first));
    const Bytes v1 = ReadBytes(folder / "X.BAK");
    ASSERT_FALSE(Save("X.BAK", second));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"X.BAK", "X.bak"}));
    EXPECT_EQ(ReadBytes(folder / "X.bak"), v1);
}
#endif

TEST_F(DataFileTest, ARefusedOrFailedConversionTouchesNoFile) {
    RegisterGrid previous;
    PutHolding(previous, 0, kBond);
    ASSERT_FALSE(Save("p.dat", previous));
    ASSERT_FALSE(Save("p.dat", previous));
    const Bytes kept = ReadBytes(folder / "p.dat");

    RegisterGrid partial;
    PutHolding(partial, 0, kBill);
    partial.SetCell(ColName, 4, "félkész");
    EXPECT_TRUE(Save("p.dat", partial));
    EXPECT_EQ(refusal, "Hiba a(z) 5. sorban!");

    RegisterGrid unreadable;
    PutHolding(unreadable, 0, kBill);
    PutHolding(unreadable, 1, {"rossz", "sok", "1", "1", "2000.1.1"});
    EXPECT_EQ(testing::ConversionErrorOf([&] { Save("p.dat", unreadable); }),
              "'sok' is not a valid integer value");

    EXPECT_EQ(ReadBytes(folder / "p.dat"), kept);
    EXPECT_EQ(ReadBytes(folder / "p.bak"), kept);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.bak", "p.dat"}));
}

TEST_F(DataFileTest, SavingIntoAMissingFolderReportsPathAndReason) {
    RegisterGrid grid;
    state.CurrentFileName = folder / "nowhere" / "x.dat";
    try {
        static_cast<void>(SaveDataFile(state, grid, true, kYear));
        ADD_FAILURE() << "no error";
    } catch (const DataFileError& error) {
        EXPECT_EQ(error.path(), state.CurrentFileName);
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_NE(std::string(error.what()).find(std::generic_category().message(ENOENT)),
                  std::string::npos);
    }
}

#ifndef _WIN32
TEST_F(DataFileTest, TheNewFileKeepsTheAccessRightsOfThePreviousOne) {
    RegisterGrid grid;
    ASSERT_FALSE(Save("private.dat", grid));
    fs::permissions(folder / "private.dat", fs::perms::owner_read | fs::perms::owner_write);
    PutHolding(grid, 0, kBond);
    ASSERT_FALSE(Save("private.dat", grid));
    for (const char* name : {"private.dat", "private.bak"}) {
        struct stat info {};
        ASSERT_EQ(::stat((folder / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}
#endif

}  // namespace
}  // namespace valdorinka
