// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormFixtures.h"
#include "datafile/UnsavedWork.h"
#include "files/FileVersion.h"

namespace valdorinka {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

const WorkClock::time_point kTime = WorkClock::time_point(1'750'000'000s);

// A typed holding in row `row`, and its computed columns.
RowTexts Holding(int row) {
    return {"Magyar Állampapír " + std::to_string(row),
            "1\u00A0000\u00A0000",
            "4,95",
            "24",
            "2025.03.01",
            "2027.03.01",
            "99\u00A0000",
            "1\u00A0099\u00A0000"};
}

// Every row filled with long texts of several-byte characters.
Register FullRegister() {
    Register cells;
    std::string long_text;
    while (long_text.size() < 300) {
        long_text += "Árvíztűrő tükörfúrógép – €ő ";
    }
    for (int row = 0; row < RowCount; ++row) {
        RowTexts texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = std::to_string(row) + "/" + std::to_string(i) + " " + long_text;
        }
        cells.SetRow(row, texts);
    }
    return cells;
}

UnsavedState StateOf(Register cells, std::filesystem::path name = {}, bool passwordSet = false,
                     WorkClock::time_point time = kTime) {
    UnsavedState state;
    state.cells = std::move(cells);
    state.currentFileName = std::move(name);
    state.passwordSet = passwordSet;
    state.time = time;
    return state;
}

UnsavedState SomeHoldings(bool passwordSet) {
    UnsavedState state;
    state.cells.SetRow(0, Holding(0));
    state.cells.SetRow(7, Holding(7));
    state.cells.SetCell(ColYield, 9, "1");  // a row with a computed text alone: no holding
    state.cells.SetRow(LastRow, Holding(LastRow));
    // Matured holdings out of the grid: they are no holdings of the count.
    state.archive.holdings = {Holding(1000), Holding(1001)};
    state.currentFileName = u8"/home/anna/Értékpapírok.dat";
    state.saveEnabled = true;
    state.passwordSet = passwordSet;
    state.time = kTime;
    return state;
}

PasswordPrompt Answer(std::optional<std::string> answer, int* asked = nullptr) {
    return [answer, asked] {
        if (asked != nullptr) {
            ++*asked;
        }
        return answer;
    };
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(UnsavedRecord, RoundTrips) {
    const KnownFile known{
        u8"/home/anna/Értékpapírok.dat",
        {{{0x801, 0x12345678'9ABCDEF0}, 41 * 4, -1'700'000'000'123'456'789}, 0xFEDCBA98'76543210}};
    const struct {
        const char* what;
        UnsavedState state;
        std::string password;
        int holdings;
    } cases[] = {
        {"an empty register without a file", StateOf({}), "", 0},
        {"a time before 1970", StateOf({}, {}, false, WorkClock::time_point(-86'400s)), "", 0},
        {"holdings with a file", SomeHoldings(false), "", 3},
        {"holdings, known file, protected",
         [&] {
             UnsavedState state = SomeHoldings(true);
             state.known = known;
             return state;
         }(),
         "tíz", 3},
        {"a known file without a current name",
         [&] {
             UnsavedState state = SomeHoldings(false);
             state.currentFileName.clear();
             state.saveEnabled = false;
             state.known = known;
             return state;
         }(),
         "", 3},
        {"999 full rows, protected with the empty password", StateOf(FullRegister(), {}, true), "",
         RowCount},
        {"999 full rows in the clear", StateOf(FullRegister(), u8"relatív/név.dat"), "", RowCount},
        {"a full archive and no holding, protected",
         [] {
             UnsavedState state = StateOf({}, {}, true);
             for (std::size_t i = 0; i < kMaxArchivedHoldings; ++i) {
                 state.archive.holdings.push_back(Holding(static_cast<int>(i)));
             }
             return state;
         }(),
         "archív", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = UnsavedRecordBytes(c.state, c.password);
        EXPECT_EQ(UnsavedRecordBytes(c.state, c.password), bytes)
            << "the same state, the same bytes";

        const std::optional<UnsavedSummary> summary = ReadUnsavedSummary(bytes);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->currentFileName, c.state.currentFileName);
        EXPECT_EQ(summary->passwordSet, c.state.passwordSet);
        EXPECT_EQ(summary->time, c.state.time);
        EXPECT_EQ(summary->holdings, c.holdings);
        EXPECT_EQ(HoldingCount(c.state.cells), c.holdings);

        int asked = 0;
        UnsavedState read;
        std::string password = "előző";
        ASSERT_EQ(ReadUnsavedRecord(bytes, Answer(c.password, &asked), read, password),
                  UnsavedRead::Read);
        EXPECT_TRUE(read == c.state);
        EXPECT_EQ(asked, c.state.passwordSet ? 1 : 0);
        EXPECT_EQ(password, c.state.passwordSet ? c.password : "előző");
    }
}

TEST(UnsavedRecord, KeepsWholeSeconds) {
    UnsavedState state = SomeHoldings(false);
    state.time = kTime + 999ms;
    EXPECT_EQ(ReadUnsavedSummary(UnsavedRecordBytes(state, ""))->time, kTime);
}

TEST(UnsavedRecord, AProtectedRecordHoldsNoNameNorThePassword) {
    const std::string password = "Titok12";
    const Bytes clear = UnsavedRecordBytes(SomeHoldings(false), password);
    const Bytes hidden = UnsavedRecordBytes(SomeHoldings(true), password);
    for (const int row : {0, 7, LastRow, 1000, 1001}) {
        const std::string name = Holding(row)[0];
        EXPECT_NE(Text(clear).find(name), std::string::npos) << "the search finds it in the clear";
        EXPECT_EQ(Text(hidden).find(name), std::string::npos) << name;
        EXPECT_EQ(Text(hidden).find("Állampapír"), std::string::npos);
        EXPECT_EQ(Text(hidden).find("1\u00A0099\u00A0000"), std::string::npos);
    }
    EXPECT_EQ(Text(hidden).find(password), std::string::npos);
    EXPECT_NE(Text(hidden).find("Értékpapírok.dat"), std::string::npos) << "the listing reads it";

    // Another password, another keystream: the cells differ as well.
    const Bytes other = UnsavedRecordBytes(SomeHoldings(true), "Titok13");
    ASSERT_EQ(other.size(), hidden.size());
    const auto differing = std::inner_product(other.begin(), other.end(), hidden.begin(), 0,
                                              std::plus<>(), std::not_equal_to<>());
    EXPECT_GT(differing, static_cast<int>(hidden.size()) / 2);
}

TEST(UnsavedRecord, AWrongOrCancelledPasswordReadsNothing) {
    const Bytes bytes = UnsavedRecordBytes(SomeHoldings(true), "tíz");
    UnsavedState state;
    state.currentFileName = "before";
    std::string password = "before";
    for (const auto& [answer, outcome] :
         {std::pair{std::optional<std::string>("tiz"), UnsavedRead::WrongPassword},
          std::pair{std::optional<std::string>(""), UnsavedRead::WrongPassword},
          std::pair{std::optional<std::string>(), UnsavedRead::Cancelled}}) {
        int asked = 0;
        EXPECT_EQ(ReadUnsavedRecord(bytes, Answer(answer, &asked), state, password), outcome);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(state.currentFileName, "before");
        EXPECT_EQ(password, "before");
    }
}

// Every damage, flipped bits and cut ends alike, is told as damage; the
// password is not asked for a damaged record.
TEST(UnsavedRecord, ADamagedRecordIsNeverRead) {
    UnsavedState protectedState = SomeHoldings(true);
    protectedState.known = KnownFile{"/a.dat", {{{1, 2}, 3, 4}, 5}};
    for (const Bytes& whole :
         {UnsavedRecordBytes(SomeHoldings(false), ""), UnsavedRecordBytes(protectedState, "tíz")}) {
        const auto damaged = [](const Bytes& bytes) {
            int asked = 0;
            UnsavedState state;
            std::string password;
            return !ReadUnsavedSummary(bytes) &&
                   ReadUnsavedRecord(bytes, Answer("tíz", &asked), state, password) ==
                       UnsavedRead::Damaged &&
                   asked == 0;
        };
        for (std::size_t at = 0; at < whole.size(); ++at) {
            Bytes flipped = whole;
            flipped[at] ^= static_cast<unsigned char>(1u << (at % 8));
            EXPECT_TRUE(damaged(flipped)) << "bit flipped at " << at;
        }
        for (std::size_t size = 0; size < whole.size(); ++size) {
            EXPECT_TRUE(damaged(Bytes(whole.begin(), whole.begin() + size))) << "cut at " << size;
        }
        Bytes longer = whole;
        longer.push_back(0);
        EXPECT_TRUE(damaged(longer));
    }
}

// Records whose checksum matches, but whose fields do not hold together.
TEST(UnsavedRecord, MalformedFieldsAreDamageDespiteTheChecksum) {
    // A record without a file name or a known file: the body's length
    // stands at 27, the body from 31.
    constexpr std::size_t kFlags = 10;
    constexpr std::size_t kSeconds = 11;
    constexpr std::size_t kHoldings = 19;
    constexpr std::size_t kBody = 31;
    const auto record = [](const Register& cells) {
        return UnsavedRecordBytes(StateOf(cells), "");
    };
    const auto reseal = [](Bytes bytes) {
        const std::size_t end = bytes.size() - 8;
        const std::uint64_t hash = HashBytes(std::span(bytes).first(end));
        for (int i = 0; i < 8; ++i) {
            bytes[end + static_cast<std::size_t>(i)] = static_cast<unsigned char>(hash >> (8 * i));
        }
        return bytes;
    };
    Register one;
    one.SetRow(5, Holding(5));
    const Bytes good = record(one);
    ASSERT_TRUE(ReadUnsavedSummary(good));
    ASSERT_EQ(good[kBody], 5);

    std::vector<std::pair<const char*, Bytes>> cases;
    const auto edit = [&](const char* what, auto change) {
        Bytes bytes = good;
        change(bytes);
        cases.emplace_back(what, reseal(bytes));
    };
    edit("another version", [](Bytes& b) { b[8] = 2; });
    edit("an unknown flag", [](Bytes& b) { b[kFlags] |= 0x08; });
    edit("a time the clock can't hold", [](Bytes& b) { b[kSeconds + 7] = 0x7F; });
    edit("more holdings than rows", [](Bytes& b) { b[kHoldings] = 0xE8, b[kHoldings + 1] = 3; });
    edit("another holding count", [](Bytes& b) { b[kHoldings] = 2; });
    edit("row 999", [](Bytes& b) { b[kBody] = 0xE7, b[kBody + 1] = 3; });
    edit("a cell's length past the body", [](Bytes& b) { b[kBody + 2] = 0xFF; });
    edit("the protected flag on a record without check bytes", [](Bytes& b) { b[kFlags] |= 1; });
    {
        Register empty;
        Bytes bytes = record(empty);
        // A row of 8 empty cells, which no writer writes.
        const Bytes row = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        bytes[kBody - 4] = static_cast<unsigned char>(row.size());
        bytes.insert(bytes.begin() + kBody, row.begin(), row.end());
        cases.emplace_back("a row without text", reseal(bytes));
    }
    {
        Register two;
        two.SetRow(4, Holding(4));
        two.SetRow(5, Holding(5));
        Bytes bytes = record(two);
        bytes[kBody] = 5;  // rows 5 and 5
        cases.emplace_back("a row twice", reseal(bytes));
        bytes[kBody] = 6;  // rows 6 and 5
        cases.emplace_back("rows out of order", reseal(bytes));
    }
    for (const auto& [what, bytes] : cases) {
        UnsavedState state;
        std::string password;
        EXPECT_FALSE(ReadUnsavedSummary(bytes)) << what;
        EXPECT_EQ(ReadUnsavedRecord(bytes, Answer(""), state, password), UnsavedRead::Damaged)
            << what;
    }
}

TEST(UnsavedRecord, TextsOverTheirLimitsAreRefused) {
    UnsavedState state;
    state.cells.SetCell(ColName, 0, std::string(kMaxUnsavedCellSize, 'x'));
    EXPECT_NO_THROW(UnsavedRecordBytes(state, ""));
    state.cells.SetCell(ColName, 0, std::string(kMaxUnsavedCellSize + 1, 'x'));
    EXPECT_THROW(UnsavedRecordBytes(state, ""), std::length_error);

    state.cells = Register();
    state.currentFileName = std::string(kMaxUnsavedPathSize + 1, 'x');
    EXPECT_THROW(UnsavedRecordBytes(state, ""), std::length_error);

    state.currentFileName.clear();
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            state.cells.SetCell(column, row, std::string(kMaxUnsavedCellSize, 'x'));
        }
    }
    EXPECT_THROW(UnsavedRecordBytes(state, ""), std::length_error) << "the whole record";
}

#if defined(VALDORINKA_HAVE_SODIUM)

// A protected register of our own form: its record is sealed under its file's
// key (libsodium's least limits here). Nothing of the cells nor the password
// stands in it; the password opens it, another is told; a flipped bit
// in the sealed cells or what the seal authenticates is damage.
TEST(UnsavedRecord, ARecordOfOurOwnFormIsSealedUnderItsFilesKey) {
    const std::string password = "hosszú jelszó ő 𝄞, nyolcnál jóval több";
    const KeyParameters parameters = LeastKeyParameters();
    std::optional<SealingKey> key = SealingKey::Derive(password, parameters);
    ASSERT_TRUE(key);
    UnsavedState state = SomeHoldings(true);
    state.seal = std::make_shared<const HeldKey>(
        HeldKey{.parameters = parameters, .password = password, .key = std::move(*key)});
    const Bytes bytes = UnsavedRecordBytes(state, password);
    for (const int row : {0, 7, LastRow, 1000}) {
        EXPECT_EQ(Text(bytes).find(Holding(row)[0]), std::string::npos);
    }
    EXPECT_EQ(Text(bytes).find("hosszú"), std::string::npos);
    // Nor the key: its bytes, derived again outside the program, nowhere.
    const std::vector<unsigned char> keyBytes = testing::KeyBytes(password, parameters);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), keyBytes.begin(), keyBytes.end()),
              bytes.end());
    // Two records of one state differ: a fresh nonce each.
    EXPECT_NE(UnsavedRecordBytes(state, password), bytes);
    ASSERT_TRUE(ReadUnsavedSummary(bytes));
    EXPECT_EQ(ReadUnsavedSummary(bytes)->holdings, 3);

    UnsavedState read;
    std::string entered;
    // The password is made a key again to open the seal.
    const auto derivedBefore = KeyDerivationCount();
    ASSERT_EQ(ReadUnsavedRecord(
                  bytes, [&] { return std::optional<std::string>(password); }, read, entered),
              UnsavedRead::Read);
    EXPECT_EQ(read.cells, state.cells);
    EXPECT_EQ(read.archive, state.archive);
    EXPECT_EQ(entered, password);
    EXPECT_EQ(KeyDerivationCount() - derivedBefore, 1U);
    EXPECT_EQ(ReadUnsavedRecord(
                  bytes, [] { return std::optional<std::string>("Titok12"); }, read, entered),
              UnsavedRead::WrongPassword);

    // Past the header: the sealed cells, and their length, are the seal's;
    // the checksum is made again so that the flip reaches the seal.
    for (const std::size_t from : {bytes.size() - 9, bytes.size() - 40, bytes.size() / 2}) {
        Bytes flipped = bytes;
        flipped[from] ^= 0x01;
        const std::size_t checked = flipped.size() - 8;
        const std::uint64_t hash =
            HashBytes(std::span<const unsigned char>(flipped).first(checked));
        for (std::size_t k = 0; k < 8; ++k) {
            flipped[checked + k] = static_cast<unsigned char>(hash >> (8 * k));
        }
        EXPECT_EQ(ReadUnsavedRecord(
                      flipped, [&] { return std::optional<std::string>(password); }, read, entered),
                  UnsavedRead::Damaged)
            << from;
    }
}

#endif

}  // namespace
}  // namespace valdorinka
