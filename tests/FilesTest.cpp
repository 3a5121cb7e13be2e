// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FailingFileSystem.h"
#include "TempFolder.h"
#include "datafile/DataFileError.h"
#include "files/AtomicReplace.h"
#include "files/FileAccessError.h"
#include "files/FileNames.h"
#include "files/OutputFile.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The data file's rule takes a leading "." as the start of an extension; the
// settings' rule takes it as part of the name. Elsewhere the two agree.
TEST(ReplaceExtension, ReplacesOrAppendsTheExtensionOfTheFileNamePart) {
    const struct {
        const char8_t* path;
        LeadingDot leadingDot;
        const char8_t* replaced;
    } cases[] = {
        {u8"portfolio.dat", LeadingDot::StartsExtension, u8"portfolio.bak"},
        {u8"portfolio.dat", LeadingDot::StartsName, u8"portfolio.bak"},
        {u8"a.b.c", LeadingDot::StartsExtension, u8"a.b.bak"},
        {u8"a.b.c", LeadingDot::StartsName, u8"a.b.bak"},
        {u8"dir.v1/noext", LeadingDot::StartsExtension, u8"dir.v1/noext.bak"},
        {u8"dir.v1/noext", LeadingDot::StartsName, u8"dir.v1/noext.bak"},
        {u8"kötvények.DAT", LeadingDot::StartsExtension, u8"kötvények.bak"},
        {u8".hidden", LeadingDot::StartsExtension, u8".bak"},
        {u8".hidden", LeadingDot::StartsName, u8".hidden.bak"},
        {u8"dir/.hidden.dat", LeadingDot::StartsName, u8"dir/.hidden.bak"},
    };
    for (const auto& c : cases) {
        const fs::path path(c.path);
        EXPECT_EQ(ReplaceExtension(path, ".bak", c.leadingDot), fs::path(c.replaced))
            << path << (c.leadingDot == LeadingDot::StartsName ? " (name)" : " (extension)");
    }
}

TEST(AddExtension, AppendsUnlessTheFileNameEndsInItInAnyCase) {
    const struct {
        const char8_t* path;
        std::string_view extension;
        const char8_t* added;
    } cases[] = {
        {u8"lista", ".pdf", u8"lista.pdf"},
        {u8"lista.pdf", ".pdf", u8"lista.pdf"},
        {u8"lista.PdF", ".pdf", u8"lista.PdF"},
        {u8"kötvények.XLSX", ".xlsx", u8"kötvények.XLSX"},
        {u8"lista.dat", ".pdf", u8"lista.dat.pdf"},
        {u8"lista.xlsx", ".csv", u8"lista.xlsx.csv"},
        {u8"listapdf", ".pdf", u8"listapdf.pdf"},
        {u8".csv", ".csv", u8".csv"},
        {u8"régi.pdf/lista", ".pdf", u8"régi.pdf/lista.pdf"},
    };
    for (const auto& c : cases) {
        const fs::path path(c.path);
        EXPECT_EQ(AddExtension(path, c.extension), fs::path(c.added)) << path << c.extension;
    }
}

// Writing the other files of the program fails with the neutral error, not
// with the data file's, and says which step failed, where and why.
TEST(ReplaceFileOrThrow, ThrowsAFileAccessErrorNamingTheStepAndThePath) {
    TempFolder folder;
    const Bytes bytes{'a', 'b'};
    const fs::path missing = folder.Path() / "nincs" / "lista.csv";
    try {
        ReplaceFileOrThrow(missing, bytes);
        FAIL() << "no error";
    } catch (const FileAccessError& error) {
        EXPECT_EQ(dynamic_cast<const DataFileError*>(&error), nullptr);
        EXPECT_EQ(error.path(), missing);
        EXPECT_TRUE(error.code());
        const std::u8string path = missing.u8string();
        EXPECT_EQ(error.what(),
                  "A fájl nem hozható létre: " + std::string(path.begin(), path.end()) + ": " +
                      error.code().message());
    }

    const fs::path written = folder.Path() / "lista.csv";
    ReplaceFileOrThrow(written, bytes);
    EXPECT_EQ(ReadBytes(written), bytes);
}

// An output never replaces the register's own file, under whatever name
// leads to it, nor a file that begins as a file of ours does; any other
// existing file is replaced and a missing one created.
TEST(ReplaceOutputFile, KeepsTheSourceAndOwnFilesAndReplacesAnyOther) {
    TempFolder folder;
    const fs::path source = folder / "register.dat";
    const Bytes sourceBytes{'s', 'a', 'j', 0};  // begins with no start of ours: identity alone
    const Bytes ownBytes{'V', 'D', 'K', '!', 'x'};
    constexpr std::string_view kStarts[] = {"VDK!", "QQ"};
    const OutputRules rules{.source = source, .ownStarts = kStarts};
    const Bytes newBytes{'n', 'e', 'w'};

    WriteBytes(source, sourceBytes);
    fs::create_directory(folder / "al");
    fs::create_hard_link(source, folder / "link.csv");
    WriteBytes(folder / "other.bak", ownBytes);
    WriteBytes(folder / "QQ.csv", {'Q', 'Q'});
    WriteBytes(folder / "half.csv", {'V', 'D', 'K'});  // only the beginning of a start
    WriteBytes(folder / "old.csv", {'r', 'e', 'g', 'i', ' ', 'x', 'x'});
#ifndef _WIN32
    fs::create_symlink(source, folder / "symlink.csv");
#endif

    const struct {
        fs::path target;
        bool refused;
    } cases[] = {
        {source, true},
        {folder / "al" / ".." / "register.dat", true},
        {folder / "link.csv", true},
#ifndef _WIN32
        {folder / "symlink.csv", true},
#endif
        {folder / "other.bak", true},
        {folder / "QQ.csv", true},
        {folder / "half.csv", false},
        {folder / "old.csv", false},
        {folder / "new.csv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        const Bytes before = fs::exists(c.target) ? ReadBytes(c.target) : Bytes{};
        if (c.refused) {
            const std::u8string path = c.target.u8string();
            try {
                ReplaceOutputFile(c.target, newBytes, rules);
                ADD_FAILURE() << c.target << " was replaced";
            } catch (const OwnFileError& error) {
                EXPECT_EQ(error.what(), "A(z) " + std::string(path.begin(), path.end()) +
                                            " a program saját fájlja, exporttal nem írható felül.");
            }
            EXPECT_EQ(ReadBytes(c.target), before) << c.target;
        } else {
            ReplaceOutputFile(c.target, newBytes, rules);
            EXPECT_EQ(ReadBytes(c.target), newBytes) << c.target;
        }
    }
    EXPECT_EQ(ReadBytes(source), sourceBytes);
}

// An output of a protected register holds it in the clear: it is its owner's
// alone, also where it replaces a file that others could read. Any other
// output keeps the rights of the file it replaces, or a new file's default.
TEST(ReplaceOutputFile, IsTheOwnersAloneWhereAsked) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no POSIX rights";
#else
    TempFolder folder;
    const ::mode_t umask = ::umask(022);
    const struct {
        std::optional<fs::perms> existing;
        bool ownerOnly;
        fs::perms expected;
    } cases[] = {
        {std::nullopt, true, fs::perms::owner_read | fs::perms::owner_write},
        {fs::perms(0644), true, fs::perms::owner_read | fs::perms::owner_write},
        {fs::perms(0640), false, fs::perms(0640)},
        {std::nullopt, false, fs::perms(0644)},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path target = folder.Path() / ("export" + std::to_string(++n) + ".csv");
        if (c.existing) {
            WriteBytes(target, {'r', 'e', 'g', 'i'});
            fs::permissions(target, *c.existing);
        }
        ReplaceOutputFile(target, Bytes{'u', 'j'}, OutputRules{.ownerOnly = c.ownerOnly});
        EXPECT_EQ(fs::status(target).permissions(), c.expected) << target;
        EXPECT_EQ(ReadBytes(target), (Bytes{'u', 'j'})) << target;
    }
    ::umask(umask);
#endif
}

// Rights that can't be given fail the replace before a byte is written: the
// previous file stays, with no temporary file beside it.
TEST(ReplaceOutputFile, RightsThatCantBeGivenKeepThePreviousFile) {
    TempFolder folder;
    const fs::path target = folder / "export.csv";
    const OutputRules rules{.ownerOnly = true};
    testing::FailingFileSystem files;
    ReplaceOutputFile(target, Bytes{'r', 'e', 'g', 'i'}, rules, files);
    const auto rights = std::find(files.steps.begin(), files.steps.end(), "rights");
    ASSERT_NE(rights, files.steps.end());

    files.failAt = static_cast<int>(rights - files.steps.begin());
    files.steps.clear();
    try {
        ReplaceOutputFile(target, Bytes{'u', 'j'}, rules, files);
        FAIL() << "no error";
    } catch (const FileAccessError& error) {
        EXPECT_EQ(error.code(), std::error_code(EIO, std::generic_category()));
        EXPECT_TRUE(std::string_view(error.what()).starts_with("A fájl nem hozható létre: "))
            << error.what();
    }
    EXPECT_EQ(ReadBytes(target), (Bytes{'r', 'e', 'g', 'i'}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"export.csv"});
}

}  // namespace
}  // namespace valdorinka
