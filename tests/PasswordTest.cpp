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

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Holding;
using testing::PutHolding;
using testing::ReadBytes;
using testing::TempFolder;

constexpr int kYear = 2024;
constexpr std::uint8_t kTax = 15;

const Holding kBond{"Állampapír 2024/A", "1" NB "000" NB "000", "5,25", "12", "2000.01.01"};
const Holding kBill{"Kincstárjegy", "250" NB "000", "7,50", "6", "2023.03.15"};

// The register of the fixture protected.dat, saved there under "Ősz2024".
RegisterGrid FixtureRegister() {
    RegisterGrid grid;
    PutHolding(grid, 0, kBond);
    PutHolding(grid, 5, kBill);
    return grid;
}

// A password prompt that answers `answer` and counts how often it was asked.
PasswordPrompt Answering(std::optional<std::string> answer, int* asked = nullptr) {
    return [answer, asked] {
        if (asked != nullptr) {
            ++*asked;
        }
        return answer;
    };
}

TEST(PasswordSeed, FoldsTheCodePageBytes) {
    EXPECT_EQ(PasswordSeed(""), 0u);
    EXPECT_EQ(PasswordSeed("a"), 97u);
    EXPECT_EQ(PasswordSeed("ab"), 97u * 257 + 98);
    EXPECT_EQ(PasswordSeed("ő"), 0xF5u) << "one byte of code page 1250, not two of UTF-8";
    EXPECT_EQ(PasswordSeed("ŐŐŐŐŐ"),
              (((0xD5u * 257 + 0xD5) * 257 + 0xD5) * 257 + 0xD5) * 257 + 0xD5)
        << "wraps modulo 2^32";
}

TEST(PasswordDraw, StaysBelowTheRangeWithTheTopBitClear) {
    std::uint32_t seed = 0;
    EXPECT_EQ(Draw(seed), 506952111u);
    EXPECT_EQ(seed, 1013904223u);
    seed = 0xFFFFFFFFu;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_LT(Draw(seed), kDrawRange);
    }
}

// The fixture was made by a separate program from the format's description,
// so it pins the layout, the seeding points and the generator's constants.
TEST(PasswordFixture, OpensWithItsPasswordAndIsWrittenIdentically) {
    const fs::path fixture = fs::path(VALDORINKA_TEST_DATA_DIR) / "protected.dat";
    FileState state;
    int asked = 0;
    RegisterGrid grid;
    ASSERT_EQ(ReadDataFile(fixture, state, grid, Answering("Ősz2024", &asked), kTax, kYear),
              OpenOutcome::Opened);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(state.PasswordSet);
    EXPECT_EQ(state.Password, "Ősz2024");
    const struct {
        int row;
        RowTexts texts;
    } rows[] = {
        {0,
         {"Állampapír 2024/A", "1" NB "000" NB "000", "5,25", "12", "2000.01.01", "2001.01.01",
          "44" NB "625", "1" NB "044" NB "625"}},
        {1,
         {"Kincstárjegy", "250" NB "000", "7,50", "6", "2023.03.15", "2023.09.15", "7" NB "969",
          "257" NB "969"}},
        {2, {}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(grid.Cells().Row(r.row), r.texts) << "row " << r.row;
    }

    TempFolder folder;
    RegisterGrid again = FixtureRegister();
    state.CurrentFileName = folder / "copy.dat";
    ASSERT_EQ(SaveDataFile(state, again, false, kYear), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(folder / "copy.dat"), ReadBytes(fixture));
}

class PasswordFileTest : public ::testing::Test {
  protected:
    // Saves the fixture register under `password` (PasswordSet on), or unprotected.
    Bytes SaveAs(const char* name, std::optional<std::string> password) {
        FileState saving;
        saving.PasswordSet = password.has_value();
        saving.Password = password.value_or("unused");
        saving.CurrentFileName = folder / name;
        RegisterGrid grid = FixtureRegister();
        EXPECT_EQ(SaveDataFile(saving, grid, false, kYear), SaveOutcome::Saved);
        return ReadBytes(saving.CurrentFileName);
    }

    TempFolder folder;
};

TEST_F(PasswordFileTest, AProtectedFileHidesItsHoldingsAndDependsOnThePasswordAlone) {
    const Bytes plain = SaveAs("plain.dat", std::nullopt);
    const Bytes once = SaveAs("once.dat", "titok");
    ASSERT_EQ(once.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 10, once.begin())) << "the magic";
    EXPECT_TRUE(std::all_of(plain.begin() + 10, plain.begin() + 30, [](auto b) { return b == 0; }));
    EXPECT_FALSE(std::all_of(once.begin() + 10, once.begin() + 30, [](auto b) { return b == 0; }));
    // Every byte of a holding record is scrambled, the zero padding of the name too.
    int same = 0;
    for (std::size_t i = kRecordSize; i < plain.size(); ++i) {
        same += plain[i] == once[i];
    }
    EXPECT_LT(same, 5);

    EXPECT_EQ(SaveAs("twice.dat", "titok"), once);
    EXPECT_NE(SaveAs("other.dat", "titoK"), once);
}

TEST_F(PasswordFileTest, OpeningSetsThePasswordStateFromTheHeader) {
    SaveAs("plain.dat", std::nullopt);
    SaveAs("secret.dat", "titok");
    SaveAs("empty-password.dat", "");
    const struct {
        const char* file;
        std::optional<std::string> answer;
        bool passwordSet;
        const char* password;
        int prompts;
    } cases[] = {
        {"plain.dat", std::nullopt, false, "előző", 0},
        {"secret.dat", "titok", true, "titok", 1},
        {"empty-password.dat", "", true, "", 1},
    };
    for (const auto& c : cases) {
        FileState state;
        state.PasswordSet = !c.answer.has_value();  // shows that an open turns it off
        state.Password = "előző";
        int asked = 0;
        RegisterGrid grid;
        const Outcome<OpenOutcome> read =
            ReadDataFile(folder / c.file, state, grid, Answering(c.answer, &asked), kTax, kYear);
        ASSERT_EQ(read, OpenOutcome::Opened) << c.file;
        EXPECT_EQ(grid.Cell(ColName, 1), kBill.name) << c.file;
        EXPECT_EQ(grid.Cell(ColPayout, 1), "257" NB "969") << c.file;
        EXPECT_EQ(state.PasswordSet, c.passwordSet) << c.file;
        EXPECT_EQ(state.Password, c.password) << c.file;
        EXPECT_EQ(asked, c.prompts) << c.file;
        EXPECT_EQ(read.refusal, "") << c.file;
    }
}

TEST_F(PasswordFileTest, ACancelledOrWrongPasswordLeavesEverythingAsItWas) {
    SaveAs("secret.dat", "titok");
    const Bytes secret = ReadBytes(folder / "secret.dat");
    // A file whose last check byte alone is wrong: all 20 are compared.
    Bytes lastByteWrong = secret;
    lastByteWrong[29] ^= 1;
    std::ofstream(folder / "last.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(lastByteWrong.data()),
               static_cast<std::streamsize>(lastByteWrong.size()));

    const struct {
        const char* what;
        const char* file;
        std::optional<std::string> answer;
        const char* refusal;  // "": nothing to show
    } cases[] = {
        {"cancel", "secret.dat", std::nullopt, ""},
        {"wrong password", "secret.dat", "titoK", "Hibás jelszó!"},
        {"empty password", "secret.dat", "", "Hibás jelszó!"},
        {"last check byte differs", "last.dat", "titok", "Hibás jelszó!"},
    };
    for (const auto& c : cases) {
        FileState state;
        state.CurrentFileName = "previous.dat";
        state.Password = "régi";
        state.PasswordSet = false;
        int asked = 0;
        RegisterGrid grid;
        PutHolding(grid, 7, kBond);
        const Outcome<OpenOutcome> read =
            ReadDataFile(folder / c.file, state, grid, Answering(c.answer, &asked), kTax, kYear);
        EXPECT_EQ(read, OpenOutcome::Refused) << c.what;
        EXPECT_EQ(asked, 1) << c.what;
        EXPECT_EQ(read.refusal, c.refusal) << c.what;
        EXPECT_EQ(grid.Cell(ColName, 7), kBond.name) << c.what;
        EXPECT_EQ(grid.Cell(ColName, 0), "") << c.what;
        EXPECT_FALSE(state.PasswordSet) << c.what;
        EXPECT_EQ(state.Password, "régi") << c.what;
        EXPECT_EQ(state.CurrentFileName, "previous.dat") << c.what;
    }
}

TEST(PasswordDialog, OkNeedsTwoEqualNonEmptyEntries) {
    const struct {
        const char* entry;
        const char* repeated;
        bool accepted;
    } cases[] = {
        {"titok", "titok", true},  {"12345678", "12345678", true},
        {"titok", "Titok", false}, {"titok", "tito", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        FileState state;
        state.Password = "régi";
        const PasswordDialogResult result = SetPasswordOk(state, c.entry, c.repeated);
        EXPECT_EQ(result.close, c.accepted) << c.entry << "/" << c.repeated;
        EXPECT_EQ(state.PasswordSet, c.accepted);
        EXPECT_EQ(state.Password, c.accepted ? c.entry : "régi");
        EXPECT_EQ(result.message, c.accepted ? "" : "Két azonos jelszó megadása szükséges!");
    }
}

TEST_F(PasswordFileTest, NoPasswordAfterSettingOneSavesUnprotected) {
    FileState state;
    ASSERT_TRUE(SetPasswordOk(state, "titok", "titok").close);
    SetPasswordNone(state);
    EXPECT_FALSE(state.PasswordSet);
    EXPECT_EQ(state.Password, "titok");
    state.CurrentFileName = folder / "x.dat";
    RegisterGrid grid = FixtureRegister();
    ASSERT_EQ(SaveDataFile(state, grid, false, kYear), SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(folder / "x.dat"), SaveAs("plain.dat", std::nullopt));
}

}  // namespace
}  // namespace valdorinka
