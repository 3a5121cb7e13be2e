// SPDX-License-Identifier: GPL-3.0-or-later
// The register file of our own, and the one entry of both forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FormFixtures.h"
#include "RegisterFixtures.h"
#include "TempFolder.h"
#include "datafile/RegisterFile.h"
#include "register/Recalculation.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::NoPassword;
using testing::PutHolding;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr int kYear = 2024;
constexpr std::uint8_t kTax = 15;

void PutLe(Bytes& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::string Field(std::uint16_t tag, std::string_view bytes) {
    Bytes field;
    PutLe(field, tag, 2);
    PutLe(field, bytes.size(), 4);
    field.insert(field.end(), bytes.begin(), bytes.end());
    return std::string(field.begin(), field.end());
}

// An unprotected register file of `content` with its checksum, as written by
// hand: a reader can't tell it from one that the program wrote.
Bytes OpenFile(std::string_view content, std::uint16_t version = 1, std::uint16_t flags = 0) {
    Bytes file(kRegisterFileMagic.begin(), kRegisterFileMagic.end());
    PutLe(file, version, 2);
    PutLe(file, flags, 2);
    PutLe(file, content.size(), 4);
    file.insert(file.end(), content.begin(), content.end());
    const ContentChecksumBytes checksum = ContentChecksum(file);
    file.insert(file.end(), checksum.begin(), checksum.end());
    return file;
}

std::string Repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A field of a later version that no column holds: column 14's bytes.
const std::string kLaterSubField = Field(0x0042, std::string("\x00\xff later", 8));
const std::string kLaterRegisterField = Field(0x0777, "euro 100 000");

const testing::Holding kBond{"Állampapír 2024/A", "1" NB "000" NB "000", "5,25", "12",
                             "2000.01.01"};

class RegisterFileTest : public ::testing::Test {
  protected:
    RegisterFileTest() { testing::UseCheapKeys(state); }

    // Saves `grid` to `name` through the one entry; true when refused.
    bool Save(const char* name, Grid& grid, bool backup = true) {
        state.CurrentFileName = folder / name;
        Outcome<SaveOutcome> saved = SaveRegister(state, grid, backup, kYear);
        refusal = std::move(saved.refusal);
        return saved == SaveOutcome::Refused;
    }
    // Opens `name` through the one entry into `into`; true when refused.
    bool Open(const char* name, Grid& grid, FileState& into,
              const std::optional<std::string>& answer = std::nullopt) {
        asked = 0;
        Outcome<OpenOutcome> opened = OpenRegister(
            folder / name, into, grid,
            [&] {
                ++asked;
                return answer;
            },
            kTax, kYear);
        refusal = std::move(opened.refusal);
        return opened == OpenOutcome::Refused;
    }

    TempFolder folder;
    FileState state;
    std::string refusal;
    int asked = 0;
};

// A full register of long texts in every column of ours, and fields of a later
// version in a row and in the register, come back cell for cell; unprotected,
// saving what was read gives the same bytes, the later fields as they were.
TEST_F(RegisterFileTest, EveryColumnOfAFullRegisterComesBack) {
    RegisterGrid written;
    const std::string longName = Repeated("Ő𝄞ü", 10);  // 30 characters, 90 bytes
    const std::string longText = Repeated("€ő", 100);
    for (int row = 0; row < RowCount; ++row) {
        PutHolding(written, row, {longName, std::to_string(row + 1), "5,25", "12", "2024.01.15"});
        for (int column = FirstDetailColumn; column <= LastDetailColumn; ++column) {
            written.SetCell(column, row, longText);
        }
        // The tax cell is read by the recalculation: a rate of the holding's own.
        written.SetCell(ColTax, row, "28,50");
        written.SetCell(ColKept, row, kLaterSubField);
    }
    Recalculate(written, kTax, kYear);
    for (const bool protect : {false, true}) {
#if !defined(VALDORINKA_HAVE_SODIUM)
        if (protect) {
            continue;
        }
#endif
        SCOPED_TRACE(protect ? "protected" : "unprotected");
        state = FileState{};
        testing::UseCheapKeys(state);
        state.PasswordSet = protect;
        state.Password = "ő𝄞 egy hosszú, nyolc karakternél jóval hosszabb jelszó";
        state.KeptRegisterFields = kLaterRegisterField;
        ASSERT_FALSE(Save("full.vny", written)) << refusal;

        RegisterGrid read;
        FileState opened;
        ASSERT_FALSE(Open("full.vny", read, opened, state.Password)) << refusal;
        EXPECT_EQ(asked, protect ? 1 : 0);
        for (int row = 0; row < RowCount; ++row) {
            ASSERT_EQ(read.Cells().Row(row), written.Cells().Row(row)) << "row " << row;
        }
        EXPECT_EQ(opened.KeptRegisterFields, kLaterRegisterField);
        EXPECT_EQ(opened.Form, FileForm::RegisterFile);
        EXPECT_EQ(opened.PasswordSet, protect);

        const Bytes first = ReadBytes(folder / "full.vny");
        state = std::move(opened);
        ASSERT_FALSE(Save("again.vny", read));
        if (!protect) {
            EXPECT_EQ(ReadBytes(folder / "again.vny"), first);
            const std::string bytes(first.begin(), first.end());
            EXPECT_NE(bytes.find(kLaterSubField), std::string::npos);
            EXPECT_NE(bytes.find(kLaterRegisterField), std::string::npos);
        }
    }
}

// A data file opened and saved as ours keeps every cell; ours without details
// saved as a data file gives the bytes that SaveDataFile gives for its cells.
TEST_F(RegisterFileTest, EitherFormConvertsToTheOther) {
    RegisterGrid source;
    PutHolding(source, 2, kBond);
    PutHolding(source, 9, {"Kincstárjegy", "-250" NB "000", "7,50", "6", "2023.03.15"});
    PutHolding(source, 998, {"abcdefghijklmnopqrstuvwxyzőŐűŰ", "0", "0,00", "255", "9000.12.31"});
    ASSERT_FALSE(Save("source.dat", source));
    RegisterGrid fromData;
    ASSERT_FALSE(Open("source.dat", fromData, state));
    EXPECT_EQ(state.Form, FileForm::DataFile);
    ASSERT_FALSE(Save("converted.vny", fromData));
    EXPECT_EQ(state.Form, FileForm::RegisterFile);

    RegisterGrid fromOurs;
    FileState ours;
    ASSERT_FALSE(Open("converted.vny", fromOurs, ours));
    EXPECT_EQ(fromOurs.Cells(), fromData.Cells());

    // Back to the data file form: the same bytes as the file it came from.
    state = std::move(ours);
    ASSERT_FALSE(Save("back.dat", fromOurs));
    EXPECT_EQ(ReadBytes(folder / "back.dat"), ReadBytes(folder / "source.dat"));
}

// The details and the fields of a later version stay out of a data file: the
// save refuses, names them, asks nothing and touches no file.
TEST_F(RegisterFileTest, ADataFileRefusesWhatItCantHold) {
    const struct {
        int column;  // the cell given a text in row 4; 0: a register-level field
        const char* names;
    } cases[] = {
        {ColKind, "Fajta"},
        {ColBank, "Bank"},
        {ColOwner, "Tulajdonos"},
        {ColTax, "Adó"},
        {ColNote, "Megjegyzés"},
        {ColKept, "egy újabb változat mezői"},
        {0, "egy újabb változat mezői"},
        {-1, "Archívum"},
    };
    RegisterGrid plain;
    PutHolding(plain, 0, kBond);
    ASSERT_FALSE(Save("p.dat", plain));
    const Bytes before = ReadBytes(folder / "p.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        RegisterGrid grid = plain;
        FileState fresh;
        if (c.column == 0) {
            fresh.KeptRegisterFields = kLaterRegisterField;
        } else if (c.column < 0) {
            fresh.Archived.holdings = {RowTexts{"Lejárt"}};
        } else {
            grid.SetCell(c.column, 4, c.column == ColKept ? kLaterSubField : "x");
        }
        fresh.CurrentFileName = folder / "p.dat";
        const Outcome<SaveOutcome> saved = SaveDataFile(fresh, grid, true, kYear);
        EXPECT_EQ(saved, SaveOutcome::Refused);
        EXPECT_EQ(saved.refusal, std::string("Az adatfájl (.dat) nem tárolja ezeket a mezőket: ") +
                                     c.names +
                                     ". Mentse „Valdorinka nyilvántartás (*.vny)” formában.");
        EXPECT_EQ(grid.Cursor(), plain.Cursor());
    }
    RegisterGrid several = plain;
    several.SetCell(ColKind, 700, "betét");
    several.SetCell(ColTax, 3, "0");
    several.SetCell(ColKept, 1, kLaterSubField);
    state.CurrentFileName = folder / "p.dat";
    EXPECT_NE(SaveDataFile(state, several, true, kYear)
                  .refusal.find("mezőket: Fajta, Adó, egy újabb változat mezői."),
              std::string::npos);
    // The data file keeps its 8-character password.
    state.PasswordSet = true;
    state.Password = "kilenc123";
    EXPECT_EQ(SaveDataFile(state, plain, true, kYear).refusal, kDataFilePasswordMessage);
    EXPECT_EQ(ReadBytes(folder / "p.dat"), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.dat"});
}

TEST(RegisterFileNames, TheFormAndTheBackupFollowTheName) {
    const struct {
        const char* file;
        FileForm kept;  // the register's form before the save
        FileForm saved;
        const char* backup;
        bool isBackup;
    } cases[] = {
        {"dir/p.vny", FileForm::DataFile, FileForm::RegisterFile, "dir/p.bak.vny", false},
        {"p.VNY", FileForm::DataFile, FileForm::RegisterFile, "p.bak.vny", false},
        {"p.dat", FileForm::RegisterFile, FileForm::DataFile, "p.bak.vny", false},
        {"p.txt", FileForm::RegisterFile, FileForm::RegisterFile, "p.bak.vny", false},
        {"notes", FileForm::DataFile, FileForm::DataFile, "notes.bak.vny", false},
        {"p.bak.vny", FileForm::DataFile, FileForm::RegisterFile, "p.bak.bak.vny", true},
        {"p.bak", FileForm::RegisterFile, FileForm::RegisterFile, "p.bak.vny", true},
        {"p.vny.vny", FileForm::DataFile, FileForm::RegisterFile, "p.vny.bak.vny", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FileState state;
        state.CurrentFileName = c.file;
        state.Form = c.kept;
        EXPECT_EQ(SaveForm(state), c.saved);
        EXPECT_EQ(RegisterBackupFileName(c.file), fs::path(c.backup));
        EXPECT_EQ(IsRegisterBackupFileName(c.file), c.isBackup);
        // Never the name of a data file's backup, nor of a temporary file.
        EXPECT_NE(RegisterBackupFileName(c.file), BackupFileName(c.file));
        EXPECT_FALSE(IsTemporaryFileName(RegisterBackupFileName(c.file).filename()));
    }
}

TEST_F(RegisterFileTest, TheBackupCopyHoldsThePreviousVersion) {
    RegisterGrid first;
    PutHolding(first, 0, kBond);
    RegisterGrid second = first;
    second.SetCell(ColNote, 0, "második");
    ASSERT_FALSE(Save("v.vny", first));
    const Bytes v1 = ReadBytes(folder / "v.vny");
    ASSERT_FALSE(Save("v.vny", second));
    EXPECT_EQ(ReadBytes(folder / "v.bak.vny"), v1);
    ASSERT_FALSE(Save("v.bak.vny", second));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"v.bak.vny", "v.vny"}))
        << "a backup copy keeps no backup of its own";
}

// Every way the content can be outside the form refuses the open as damaged
// (or with its own message), and leaves the register and the state alone.
TEST_F(RegisterFileTest, AFileOutsideTheFormLeavesRegisterAndStateAlone) {
    const std::string name = Field(ColName, "X");
    const std::string holding = Field(kHoldingTag, name);
    std::string thousand;
    for (int i = 0; i < 1000; ++i) {
        thousand += holding;
    }
    Bytes badChecksum = OpenFile(holding);
    badChecksum.back() ^= 1;
    Bytes longer = OpenFile(holding);
    longer.push_back(0);
    Bytes cutShort = OpenFile("");
    cutShort.resize(12);
    const std::string damaged = "A fájl sérült: ";
    const struct {
        const char* what;
        Bytes file;
        std::string message;
    } cases[] = {
        {"a checksum that fails", badChecksum, damaged + "az ellenőrző összeg nem egyezik."},
        {"a byte after the checksum", longer, damaged + "a hossza nem az, amit a fejléce mond."},
        {"a header cut short", cutShort, damaged + "a fejléc hiányos."},
        {"a later version", OpenFile(holding, 2), std::string(kNewerFileMessage)},
        {"version 0", OpenFile(holding, 0), damaged + "a fejléc hibás."},
        {"an unknown flag", OpenFile(holding, 1, 2), damaged + "a fejléc hibás."},
        {"a field past the end", OpenFile(holding.substr(0, holding.size() - 1)),
         damaged + "egy mező túlnyúlik a tartalom végén."},
        {"a tag 0", OpenFile(Field(0, "x")), damaged + "egy mező túlnyúlik a tartalom végén."},
        {"a sub-field past its holding",
         OpenFile(Field(kHoldingTag, name.substr(0, name.size() - 1))),
         damaged + "egy tétel mezője túlnyúlik a tétel végén."},
        {"a column twice", OpenFile(Field(kHoldingTag, name + name)),
         damaged + "egy tétel egy mezője kétszer áll."},
        {"an empty holding", OpenFile(Field(kHoldingTag, Field(ColNote, ""))),
         damaged + "egy tétel üres."},
        {"a name of 31 characters", OpenFile(Field(kHoldingTag, Field(ColName, Repeated("ő", 31)))),
         damaged + "a(z) 1. tételben a(z) „Megnevezés” 30 karakternél hosszabb."},
        {"a note of 201 characters",
         OpenFile(holding + Field(kHoldingTag, name + Field(ColNote, Repeated("a", 201)))),
         damaged + "a(z) 2. tételben a(z) „Megjegyzés” 200 karakternél hosszabb."},
        {"a text that is no UTF-8", OpenFile(Field(kHoldingTag, Field(ColBank, "\xC3("))),
         damaged + "a(z) 1. tételben a(z) „Bank” nem érvényes UTF-8 szöveg."},
        {"1000 holdings", OpenFile(thousand), std::string(kTooManyHoldingsMessage)},
        {"a data file's magic", Bytes{'V', 'A', 'L', 'D', 'O', 'R', 'I', 'N'},
         std::string(kInvalidFileMessage)},
    };
    RegisterGrid before;
    PutHolding(before, 0, kBond);
    before.SetCell(ColNote, 998, "marad");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder / "case.vny", c.file);
        RegisterGrid grid = before;
        FileState earlier;
        earlier.CurrentFileName = "previous.vny";
        earlier.KeptRegisterFields = kLaterRegisterField;
        FileState opened = earlier;
        const Outcome<OpenOutcome> outcome =
            ReadRegisterFile(folder / "case.vny", opened, grid, NoPassword, kTax, kYear);
        EXPECT_EQ(outcome, OpenOutcome::Refused);
        EXPECT_EQ(outcome.refusal, c.message);
        EXPECT_EQ(grid.Cells(), before.Cells());
        EXPECT_EQ(opened.CurrentFileName, earlier.CurrentFileName);
        EXPECT_EQ(opened.KeptRegisterFields, earlier.KeptRegisterFields);
    }
    // 999 holdings, hand-made, are read.
    WriteBytes(folder / "999.vny", OpenFile(thousand.substr(holding.size())));
    RegisterGrid grid;
    ASSERT_FALSE(Open("999.vny", grid, state)) << refusal;
    EXPECT_EQ(grid.Cell(ColName, 998), "X");
}

TEST_F(RegisterFileTest, ASaveRefusesTextsAReaderWouldRefuse) {
    const struct {
        int column;
        std::string text;
        const char* message;
    } cases[] = {
        {ColName, Repeated("𝄞", 31),
         "Hiba a(z) 2. sorban: a(z) „Megnevezés” 30 karakternél hosszabb!"},
        {ColOwner, Repeated("x", 201),
         "Hiba a(z) 2. sorban: a(z) „Tulajdonos” 200 karakternél hosszabb!"},
        {ColNote, "\xFF", "Hiba a(z) 2. sorban: a(z) „Megjegyzés” nem érvényes UTF-8 szöveg!"},
        {ColKept, "\x01", "Hiba a(z) 2. sorban: egy újabb változat mezői nem olvashatók!"},
        {ColKept, Field(ColNote, "x"),
         "Hiba a(z) 2. sorban: egy újabb változat mezői nem olvashatók!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        RegisterGrid grid;
        PutHolding(grid, 1, kBond);
        grid.SetCell(c.column, 1, c.text);
        EXPECT_TRUE(Save("refused.vny", grid));
        EXPECT_EQ(refusal, c.message);
        EXPECT_TRUE(folder.Names().empty());
    }
}

// Another writer's version of the file is kept as "másik változat" before the
// save replaces it, as for a data file.
TEST_F(RegisterFileTest, AChangedFileIsKeptBeforeTheSave) {
    state.LocalNow = [] { return LocalMinute{2027, 1, 3, 15, 42}; };
    RegisterGrid mine;
    PutHolding(mine, 0, kBond);
    ASSERT_FALSE(Save("reg.vny", mine, false));
    RegisterGrid theirs = mine;
    theirs.SetCell(ColBank, 0, "másik");
    FileState other;
    other.CurrentFileName = folder / "reg.vny";
    ASSERT_EQ(SaveRegisterFile(other, theirs, false, kYear), SaveOutcome::Saved);
    const Bytes otherBytes = ReadBytes(folder / "reg.vny");
    ASSERT_FALSE(Save("reg.vny", mine, false));
    const fs::path kept = OtherVersionFileName(folder / "reg.vny", state.LocalNow());
    EXPECT_NE(refusal.find(std::string(kOtherVersionKeptMessage)), std::string::npos) << refusal;
    EXPECT_EQ(ReadBytes(kept), otherBytes);
}

#if defined(VALDORINKA_HAVE_SODIUM)

// The key that a protected file of `password` is sealed under, derived apart
// from the code under test with the parameters of its header.
Bytes KeyBytesOf(const Bytes& file, const std::string& password) {
    KeyParameters parameters{0, 0, kArgon2id13, {}};
    for (std::size_t i = 0; i < 8; ++i) {
        parameters.opsLimit |= std::uint64_t{file[12 + i]} << (8 * i);
        parameters.memLimit |= std::uint64_t{file[20 + i]} << (8 * i);
    }
    std::copy_n(file.begin() + 32, kSaltSize, parameters.salt.begin());
    return testing::KeyBytes(password, parameters);
}

// Each bit of a protected and of an unprotected file flipped in turn: no open
// reads it. A flip in the key check, the parameters or the salt is told as a
// wrong password (the key derived no longer has that check), one in the
// nonce, the length, the sealed content or its tag as a damaged file; one in
// the parameters as either.
TEST_F(RegisterFileTest, EveryFlippedBitIsRefused) {
    RegisterGrid grid;
    PutHolding(grid, 0, kBond);
    grid.SetCell(ColNote, 0, "jegyzet");
    const std::string password = "jelszó";
    for (const bool protect : {false, true}) {
        state.PasswordSet = protect;
        state.Password = password;
        ASSERT_FALSE(Save("bits.vny", grid, false));
        const Bytes file = ReadBytes(folder / "bits.vny");
        for (std::size_t bit = 0; bit < 8 * file.size(); ++bit) {
            const std::size_t at = bit / 8;
            Bytes flipped = file;
            flipped[at] ^= static_cast<unsigned char>(1u << (bit % 8));
            WriteBytes(folder / "flipped.vny", flipped);
            RegisterGrid read;
            FileState opened;
            const Outcome<OpenOutcome> outcome = ReadRegisterFile(
                folder / "flipped.vny", opened, read,
                [&] { return std::optional<std::string>(password); }, kTax, kYear);
            ASSERT_EQ(outcome, OpenOutcome::Refused) << "byte " << at << " bit " << bit % 8;
            const std::string& message = outcome.refusal;
            if (at < 8) {
                EXPECT_EQ(message, kInvalidFileMessage);
            } else if (at < 10) {
                EXPECT_TRUE(message == kNewerFileMessage || message.starts_with("A fájl sérült: "))
                    << message;
            } else if (protect && at >= 32 && at < 64) {
                EXPECT_EQ(message, kWrongPasswordMessage) << at;  // the salt and the check
            } else if (protect && at >= 12 && at < 32 && message == kWrongPasswordMessage) {
                // A parameter's bit may change the key; one that leaves it as
                // it was (libsodium counts memory in KiB) fails the tag.
            } else {
                EXPECT_TRUE(message.starts_with("A fájl sérült: ")) << at << " " << message;
            }
        }
    }
}

// No holding's name, no password and no key byte stands in any file that a
// save writes (the file, its backup, the copy of another writer's version),
// and every save seals under a fresh nonce.
TEST_F(RegisterFileTest, AProtectedFileHidesItsContentAndNeverRepeatsANonce) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"Titkos Kotveny", "3", "3,00", "3", "2003.03.03"});
    grid.SetCell(ColOwner, 0, "Titkos Tulajdonos");
    state.PasswordSet = true;
    state.Password = "jelszo hosszabb";
    ASSERT_FALSE(Save("p.vny", grid));
    ASSERT_FALSE(Save("p.vny", grid));
    const Bytes first = ReadBytes(folder / "p.bak.vny");
    const Bytes second = ReadBytes(folder / "p.vny");
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
    EXPECT_FALSE(std::equal(first.begin() + 64, first.begin() + 88, second.begin() + 64))
        << "the nonce";
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 64, second.begin()))
        << "the same key: the same parameters, salt and check";
    const Bytes key = KeyBytesOf(second, state.Password);
    // Another writer saves the file under the same password (another key: a
    // salt of its own); the next save keeps that version as a copy, sealed.
    RegisterGrid theirs = grid;
    theirs.SetCell(ColBank, 0, "Titkos Bank");
    FileState other;
    testing::UseCheapKeys(other);
    other.CurrentFileName = folder / "p.vny";
    other.PasswordSet = true;
    other.Password = state.Password;
    ASSERT_EQ(SaveRegisterFile(other, theirs, false, kYear), SaveOutcome::Saved);
    const Bytes otherKey = KeyBytesOf(ReadBytes(folder / "p.vny"), state.Password);
    ASSERT_FALSE(Save("p.vny", grid));
    ASSERT_NE(refusal.find(std::string(kOtherVersionKeptMessage)), std::string::npos) << refusal;
    for (const std::string& name : folder.Names()) {
        const Bytes bytes = ReadBytes(folder.Path() / name);
        for (const Bytes& secret :
             {Bytes{'T', 'i', 't', 'k', 'o', 's'},
              Bytes(state.Password.begin(), state.Password.end()), key,
              Bytes(key.begin(), key.begin() + 8), Bytes(key.end() - 8, key.end()), otherKey}) {
            EXPECT_EQ(std::search(bytes.begin(), bytes.end(), secret.begin(), secret.end()),
                      bytes.end())
                << name;
        }
    }
}

// The key is derived once per open and once per password set, never by a
// save that has it; a new password gets a new key with a fresh salt, and "Nincs
// jelszó" drops it.
TEST_F(RegisterFileTest, TheKeyIsDerivedOncePerOpenAndPassword) {
    RegisterGrid grid;
    PutHolding(grid, 0, kBond);
    const auto derivedBy = [](auto&& step) {
        const std::uint64_t before = KeyDerivationCount();
        step();
        return KeyDerivationCount() - before;
    };
    const auto salt = [&](const char* name) {
        const Bytes file = ReadBytes(folder / name);
        return Bytes(file.begin() + 32, file.begin() + 48);
    };
    ASSERT_TRUE(SetPasswordOk(state, "első jelszó", "első jelszó").close);
    EXPECT_EQ(derivedBy([&] { ASSERT_FALSE(Save("k.vny", grid)); }), 1u);
    EXPECT_EQ(derivedBy([&] {
                  ASSERT_FALSE(Save("k.vny", grid));
                  ASSERT_FALSE(Save("k.vny", grid));
              }),
              0u);
    const Bytes firstSalt = salt("k.vny");

    FileState opened;
    testing::UseCheapKeys(opened);
    RegisterGrid read;
    EXPECT_EQ(derivedBy([&] { ASSERT_FALSE(Open("k.vny", read, opened, "első jelszó")); }), 1u);
    EXPECT_EQ(asked, 1);
    state = std::move(opened);
    EXPECT_EQ(derivedBy([&] { ASSERT_FALSE(Save("k.vny", read)); }), 0u);
    EXPECT_EQ(salt("k.vny"), firstSalt);

    ASSERT_TRUE(SetPasswordOk(state, "második", "második").close);
    EXPECT_FALSE(state.Key);
    EXPECT_EQ(derivedBy([&] { ASSERT_FALSE(Save("k.vny", read)); }), 1u);
    EXPECT_NE(salt("k.vny"), firstSalt);
    // A password changed by other means than the dialog never seals under the
    // old key.
    state.Password = "harmadik";
    EXPECT_EQ(derivedBy([&] { ASSERT_FALSE(Save("k.vny", read)); }), 1u);
    RegisterGrid third;
    FileState reopened;
    EXPECT_FALSE(Open("k.vny", third, reopened, "harmadik")) << refusal;

    SetPasswordNone(state);
    EXPECT_FALSE(state.Key);
    ASSERT_FALSE(Save("k.vny", read));
    EXPECT_FALSE(IsProtectedRegisterFile(ReadBytes(folder / "k.vny")));
}

// A wrong password and a cancel leave the register alone; the prompt comes once.
TEST_F(RegisterFileTest, AWrongPasswordOrACancelOpensNothing) {
    RegisterGrid grid;
    PutHolding(grid, 0, kBond);
    state.PasswordSet = true;
    state.Password = "jó";
    ASSERT_FALSE(Save("w.vny", grid));
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>("rossz"), std::optional<std::string>()}) {
        RegisterGrid read;
        read.SetCell(ColNote, 5, "marad");
        FileState opened;
        EXPECT_TRUE(Open("w.vny", read, opened, answer));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(refusal, answer ? kWrongPasswordMessage : "");
        EXPECT_EQ(read.Cell(ColNote, 5), "marad");
        EXPECT_TRUE(opened.CurrentFileName.empty());
    }
}

// The defaults of a new key, libsodium's "moderate" limits, once.
TEST_F(RegisterFileTest, ANewKeyTakesTheDefaultLimits) {
    state.MakeKeyParameters = nullptr;
    state.PasswordSet = true;
    state.Password = "alap";
    RegisterGrid grid;
    ASSERT_FALSE(Save("d.vny", grid));
    const Bytes file = ReadBytes(folder / "d.vny");
    Bytes expected;
    PutLe(expected, kDefaultOpsLimit, 8);
    PutLe(expected, kDefaultMemLimit, 8);
    PutLe(expected, kArgon2id13, 4);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 12));
}

#else

// Without encryption a protected register file neither opens nor saves.
TEST_F(RegisterFileTest, AProtectedFileIsRefusedWithoutEncryption) {
    RegisterGrid grid;
    PutHolding(grid, 0, kBond);
    state.PasswordSet = true;
    state.Password = "titok";
    EXPECT_TRUE(Save("p.vny", grid));
    EXPECT_EQ(refusal, kNoEncryptionMessage);
    Bytes file = OpenFile("");
    file[kRegisterFlagsOffset] = 1;
    WriteBytes(folder / "p.vny", file);
    EXPECT_TRUE(Open("p.vny", grid, state, "titok"));
    EXPECT_EQ(refusal, kNoEncryptionMessage);
    EXPECT_EQ(asked, 0);
}

#endif

// The euro rate of the deposit guarantee is a setting of the register: kept
// in our own form and read back, none after a data file; a rate field that
// is not a rate is damage.
TEST_F(RegisterFileTest, TheEuroRateIsASettingOfTheRegister) {
    RegisterGrid written;
    testing::PutHolding(written, 0, kBond);
    state.GuaranteeRate = EuroRate{40250, EncodeDate(2027, 1, 3)};
    ASSERT_FALSE(Save("rate.vny", written)) << refusal;
    RegisterGrid read;
    FileState opened;
    ASSERT_FALSE(Open("rate.vny", read, opened)) << refusal;
    EXPECT_EQ(opened.GuaranteeRate, (EuroRate{40250, EncodeDate(2027, 1, 3)}));
    EXPECT_TRUE(opened.KeptRegisterFields.empty());

    ASSERT_FALSE(Save("rate.dat", written)) << refusal;
    ASSERT_FALSE(Open("rate.dat", read, opened)) << refusal;
    EXPECT_EQ(opened.GuaranteeRate, EuroRate{});

    const std::string holding = Field(kHoldingTag, Field(ColName, "Alfa"));
    for (const std::string& bad : {Field(kEuroRateTag, std::string("\x01\x00\x00", 3)),
                                   Field(kEuroRateTag, std::string(4, '\0')),
                                   Field(kEuroRateDateTag, std::string(4, '\x7f'))}) {
        WriteBytes(folder / "bad.vny", OpenFile(bad + holding));
        EXPECT_TRUE(Open("bad.vny", read, opened));
        EXPECT_TRUE(refusal.starts_with(std::string(kDamagedFileMessage))) << refusal;
    }
}

// The archive is saved with the register, protected and backed up with it,
// and read back whole; a damaged archived holding is refused as a holding is.
TEST_F(RegisterFileTest, TheArchiveTravelsWithTheFile) {
    RegisterGrid written;
    testing::PutHolding(written, 0, kBond);
    RowTexts matured{"Lejárt betét", "500" NB "000", "4,00",         "6",           "2020.01.01",
                     "2020.07.01",   "8" NB "500",   "508" NB "500", "Betét",       "Ő Bankja",
                     "Én",           "15,00",        "jegyzet",      kLaterSubField};
    state.Archived.holdings = {matured, RowTexts{"Második"}};
#if defined(VALDORINKA_HAVE_SODIUM)
    const std::vector<bool> protections = {false, true};
#else
    const std::vector<bool> protections = {false};  // no protected file without encryption
#endif
    for (const bool protect : protections) {
        SCOPED_TRACE(protect);
        state.PasswordSet = protect;
        state.Password = protect ? "archívum jelszava" : "";
        ASSERT_FALSE(Save("a.vny", written)) << refusal;
        ASSERT_FALSE(Save("a.vny", written)) << refusal;  // and so a backup of it
        for (const char* name : {"a.vny", "a.bak.vny"}) {
            RegisterGrid read;
            FileState opened;
            ASSERT_FALSE(Open(name, read, opened, state.Password)) << refusal;
            EXPECT_EQ(opened.Archived, state.Archived) << name;
            EXPECT_EQ(read.Cell(ColName, 0), kBond.name);
            EXPECT_EQ(read.Cell(ColName, 1), "");  // archived holdings stay out of the grid
        }
#if defined(VALDORINKA_HAVE_SODIUM)
        if (protect) {
            // No archived name, password or key in any file written: the
            // file, its backup, any temporary.
            const Bytes key = KeyBytesOf(ReadBytes(folder / "a.vny"), state.Password);
            for (const std::string& name : folder.Names()) {
                const Bytes bytes = ReadBytes(folder.Path() / name);
                for (const Bytes& secret :
                     {Bytes(matured[0].begin(), matured[0].end()),
                      Bytes(state.Password.begin(), state.Password.end()), key}) {
                    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), secret.begin(), secret.end()),
                              bytes.end())
                        << name;
                }
            }
        }
#endif
    }

    const std::string holding = Field(kHoldingTag, Field(ColName, "Alfa"));
    RegisterGrid read;
    FileState opened;
    for (const std::string& bad :
         {Field(kArchivedHoldingTag, ""), Field(kArchivedHoldingTag, Field(ColName, "\xff")),
          Field(kArchivedHoldingTag, Field(ColName, "a") + "\x01")}) {
        WriteBytes(folder / "bad.vny", OpenFile(holding + bad));
        EXPECT_TRUE(Open("bad.vny", read, opened));
        EXPECT_TRUE(refusal.starts_with(std::string(kDamagedFileMessage))) << refusal;
    }
    std::string full = holding;
    for (std::size_t i = 0; i <= kMaxArchivedHoldings; ++i) {
        full += Field(kArchivedHoldingTag, Field(ColName, "x"));
    }
    WriteBytes(folder / "full.vny", OpenFile(full));
    EXPECT_TRUE(Open("full.vny", read, opened));
    EXPECT_TRUE(refusal.starts_with(std::string(kDamagedFileMessage))) << refusal;
}

}  // namespace
}  // namespace valdorinka
