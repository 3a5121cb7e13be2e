// SPDX-License-Identifier: GPL-3.0-or-later
// A save by the real valdorinka-cli (import) whose system calls fail: strace
// makes one write, fsync, linkat or rename fail with EIO or kills the program
// there; a file-size limit makes the write fail with EFBIG; a folder that can't
// be written refuses the new file. After each, the data file is the previous or
// the complete new version, the backup copy a complete earlier one, and a
// reported failure leaves no temporary file behind; after a kill, the next
// save leaves none either. Special files (FIFOs) are refused without blocking,
// and an oversized settings file gives the defaults with a message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace valdorinka::clitest {
namespace {

enum class Version { V1, V2, V3 };

struct FaultCase {
    const char* name;
    const char* syscall;
    // The call of `syscall` that fails: the `occurrence`-th whose line in a
    // trace that shows file names (strace -y) holds this text; "{folder}"
    // stands for the data file's folder.
    const char* marker;
    int occurrence;
    bool kill;  // SIGKILL at the call instead of EIO
    int exitCode;
    // The failed step's message, when the failure is reported; with exit
    // status 0, the note of a save that kept no backup copy.
    const char* what;
    const char* path;  // "dat", "bak" or "folder": the path the message names
    Version dat;       // the data file afterwards
    Version bak;       // the backup copy afterwards
};

// The calls of an import over an existing file, from a clean `strace -f -y`
// run: write and fsync of the new file, which has no name yet; linkat to give
// it a temporary name; linkat of the previous file to a temporary name; rename
// of the new file over the data file, then of the previous file over the
// backup copy; fsync of the folder.
constexpr const char* kNewFile = "{folder}/#";             // the unnamed new file
constexpr const char* kLinkFromFd = "\"/proc/self/fd/";    // a link made from an open file
constexpr const char* kIntoBackup = "portfolio.bak\")";    // renamed to the backup's name
constexpr const char* kIntoDataFile = "portfolio.dat\")";  // renamed to the data file's name
constexpr const char* kFolder = "{folder}>)";

const FaultCase kCases[] = {
    {"WriteFails", "write", kNewFile, 1, false, 1, "A fájl nem írható", "dat", Version::V2,
     Version::V1},
    {"FileSyncFails", "fsync", kNewFile, 1, false, 1, "A fájl nem menthető lemezre", "dat",
     Version::V2, Version::V1},
    {"NameFails", "linkat", kLinkFromFd, 1, false, 1, "A fájl nem hozható létre", "dat",
     Version::V2, Version::V1},
    // Without a link the previous file is copied into the backup instead.
    {"LinkFails", "linkat", kLinkFromFd, 2, false, 0, nullptr, nullptr, Version::V3, Version::V2},
    // The backup copy is best effort: the older one stays, the save succeeds
    // and says why it kept no new copy.
    {"BackupRenameFails", "rename", kIntoBackup, 1, false, 0,
     "A mentés megtörtént, de biztonsági másolat nem készült", "bak", Version::V3, Version::V1},
    // The backup copy moves on only after the data file: a failed save keeps the older one.
    {"ReplaceFails", "rename", kIntoDataFile, 1, false, 1, "A fájl nem cserélhető le", "dat",
     Version::V2, Version::V1},
    // The new file is in place but its name may not be on the disk yet: reported.
    {"FolderSyncFails", "fsync", kFolder, 1, false, 1, "A mappa nem menthető lemezre", "folder",
     Version::V3, Version::V2},
    {"KilledAtWrite", "write", kNewFile, 1, true, 0, nullptr, nullptr, Version::V2, Version::V1},
    {"KilledAtFileSync", "fsync", kNewFile, 1, true, 0, nullptr, nullptr, Version::V2, Version::V1},
    {"KilledAtName", "linkat", kLinkFromFd, 1, true, 0, nullptr, nullptr, Version::V2, Version::V1},
    {"KilledAtLink", "linkat", kLinkFromFd, 2, true, 0, nullptr, nullptr, Version::V2, Version::V1},
    {"KilledAtReplace", "rename", kIntoDataFile, 1, true, 0, nullptr, nullptr, Version::V2,
     Version::V1},
    {"KilledAtBackupRename", "rename", kIntoBackup, 1, true, 0, nullptr, nullptr, Version::V3,
     Version::V1},
    {"KilledAtFolderSync", "fsync", kFolder, 1, true, 0, nullptr, nullptr, Version::V3,
     Version::V2},
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Holding> Holdings(int count) {
    std::vector<Holding> holdings;
    for (int i = 0; i < count; ++i) {
        holdings.push_back({"Tétel " + std::to_string(i + 1), std::to_string(1000 * (i + 1)),
                            "5,25", "12", "2024.01.15"});
    }
    return holdings;
}

std::vector<std::string> TemporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

// A folder with portfolio.dat at version 2 and its backup portfolio.bak at
// version 1, and v3.csv, whose import gives version 3 (60 holdings, 2 501 bytes).
class SaveFault : public ::testing::Test {
  protected:
    void SetUp() override {
        cli_ = PlaceCli(folder_.path());
        WriteDataFile(reference_ / "v1.dat", Holdings(2));
        WriteDataFile(reference_ / "v2.dat", Holdings(3));
        std::string csv = "Megnevezés;Névérték;Kamat;Hó;Indul\r\n";
        for (const Holding& h : Holdings(60)) {
            csv += h.name + ";" + h.faceValue + ";" + h.interest + ";" + h.months + ";" + h.start +
                   "\r\n";
        }
        WriteText(reference_ / "v3.csv", csv);
        const RunResult made = RunProgram(
            {cli_.string(), "import", "--no-backup", "v3.csv", "v3.dat"}, reference_.path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        versions_ = {ReadText(reference_ / "v1.dat"), ReadText(reference_ / "v2.dat"),
                     ReadText(reference_ / "v3.dat")};
        ASSERT_GT(versions_[2].size(), 512u);
        Prepare(folder_.path());
        real_ = fs::canonical(folder_.path());
    }

    void Prepare(const fs::path& folder) const {
        fs::copy_file(reference_ / "v3.csv", folder / "v3.csv");
        WriteText(folder / "portfolio.dat", versions_[1]);
        WriteText(folder / "portfolio.bak", versions_[0]);
    }

    // Which call of `syscall` the marked one is, from a clean traced import in
    // a folder prepared alike: the sanitizers' runtime makes system calls of
    // its own, so the number differs from build to build.
    int CallNumber(const std::string& syscall, std::string marker, int occurrence) const {
        TempFolder dry;
        Prepare(dry.path());
        const std::string folder = fs::canonical(dry.path()).string();
        if (const std::size_t at = marker.find("{folder}"); at != std::string::npos) {
            marker.replace(at, 8, folder);
        }
        std::vector<std::string> argv = {"strace",          "-f", "-y", "-o", "trace.txt", "-e",
                                         "trace=" + syscall};
        const std::vector<std::string> import = Import();
        argv.insert(argv.end(), import.begin(), import.end());
        const RunResult clean = RunProgram(argv, dry.path(), {}, {"ASAN_OPTIONS=detect_leaks=0"});
        if (clean.exitCode != 0) {
            ADD_FAILURE() << "the clean traced import failed: " << clean.err;
            return 0;
        }
        std::istringstream trace(ReadText(dry / "trace.txt"));
        std::string line;
        int number = 0;
        while (std::getline(trace, line)) {
            if (line.find(" " + syscall + "(") == std::string::npos) {
                continue;
            }
            ++number;
            if (line.find(marker) != std::string::npos && --occurrence == 0) {
                return number;
            }
        }
        ADD_FAILURE() << "no " << syscall << " call with " << marker << " in the trace ("
                      << ReadText(dry / "trace.txt") << ")";
        return 0;
    }

    const std::string& Bytes(Version v) const { return versions_[static_cast<std::size_t>(v)]; }

    std::vector<std::string> Import() const {
        return {cli_.string(), "import", "v3.csv", "portfolio.dat"};
    }

    std::string PathOf(const std::string& which) const {
        if (which == "dat" || which == "bak") {
            return (real_ / ("portfolio." + which)).string();
        }
        return real_.string();
    }

    void ExpectFiles(Version dat, Version bak) const {
        EXPECT_EQ(ReadText(folder_ / "portfolio.dat"), Bytes(dat)) << "portfolio.dat";
        EXPECT_EQ(ReadText(folder_ / "portfolio.bak"), Bytes(bak)) << "portfolio.bak";
    }

    // A failure the program reported: exit status 1, the step, the path and
    // the reason on standard error, and no temporary file left.
    void ExpectReported(const RunResult& result, const std::string& what, const std::string& path,
                        const std::string& reason) const {
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, what + ": " + path + ": " + reason + ".\n");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(TemporaryFiles(folder_.path()), std::vector<std::string>{});
    }

    TempFolder folder_;
    TempFolder reference_;
    fs::path cli_;
    fs::path real_;
    std::vector<std::string> versions_;
};

// Why strace can't be used here, or empty when it can.
std::string StraceUnusable() {
    if (!OnPath("strace")) {
        return "strace is not installed";
    }
    const RunResult probe = RunProgram({"strace", "-f", "-o", "/dev/null", "true"}, ".");
    if (probe.exitCode != 0) {
        return "strace can't trace a child here (ptrace is not permitted): " + probe.err;
    }
    return {};
}

class InjectedFault : public SaveFault, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InjectedFault, LeavesTheOldOrTheNewFile) {
    const FaultCase& c = GetParam();
    if (const std::string reason = StraceUnusable(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const int when = CallNumber(c.syscall, c.marker, c.occurrence);
    ASSERT_GT(when, 0);
    const std::string fault = c.kill ? "signal=SIGKILL" : "error=EIO";
    std::vector<std::string> argv = {
        "strace",
        "-f",
        "-o",
        "/dev/null",
        "-e",
        std::string("trace=") + c.syscall,
        "-e",
        std::string("inject=") + c.syscall + ":" + fault + ":when=" + std::to_string(when)};
    const std::vector<std::string> import = Import();
    argv.insert(argv.end(), import.begin(), import.end());
    // LeakSanitizer stops the world with ptrace, which a traced program can't.
    const RunResult result = RunProgram(argv, folder_.path(), {}, {"ASAN_OPTIONS=detect_leaks=0"});

    ExpectFiles(c.dat, c.bak);
    if (c.kill) {
        EXPECT_EQ(result.signal, SIGKILL) << result.err;
        // A temporary file may be left; the next save succeeds all the same
        // and removes it.
        const RunResult again = RunProgram(Import(), folder_.path());
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(again.err, "");
        ExpectFiles(Version::V3, c.dat);
        EXPECT_EQ(TemporaryFiles(folder_.path()), std::vector<std::string>{});
    } else if (c.what != nullptr && c.exitCode == 0) {
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err,
                  std::string(c.what) + ": " + PathOf(c.path) + ": " + "Input/output error.\n");
        EXPECT_EQ(TemporaryFiles(folder_.path()), std::vector<std::string>{});
    } else if (c.what != nullptr) {
        ExpectReported(result, c.what, PathOf(c.path), "Input/output error");
    } else {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(TemporaryFiles(folder_.path()), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Strace, InjectedFault, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Under a file-size limit of 512 bytes, with SIGXFSZ ignored, the write of the
// 2 501-byte file stops short and then fails with EFBIG.
TEST_F(SaveFault, FileSizeLimitFailsTheWrite) {
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""};
    const std::vector<std::string> import = Import();
    argv.insert(argv.end(), import.begin(), import.end());
    const RunResult result = RunProgram(argv, folder_.path());
    ExpectReported(result, "A fájl nem írható", PathOf("dat"), "File too large");
    ExpectFiles(Version::V2, Version::V1);
}

// A folder that the user can't write to: the new file can't be created. Root
// writes anyway, so as root the program runs as the user nobody.
TEST_F(SaveFault, FolderWithoutWritePermissionRefusesTheNewFile) {
    std::vector<std::string> argv = Import();
    if (geteuid() == 0) {
        if (!OnPath("setpriv")) {
            GTEST_SKIP() << "running as root and setpriv is not installed to drop privileges";
        }
        argv.insert(argv.begin(),
                    {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        fs::permissions(folder_.path(), fs::perms(0755));
        // The user's own files, so that only the folder stands in the way.
        for (const char* name : {"portfolio.dat", "portfolio.bak"}) {
            ASSERT_EQ(::chown((folder_ / name).c_str(), 65534, 65534), 0);
        }
    } else {
        fs::permissions(folder_.path(), fs::perms(0555));
    }
    const RunResult result = RunProgram(argv, folder_.path());
    fs::permissions(folder_.path(), fs::perms(0755));
    ExpectReported(result, "A fájl nem hozható létre", PathOf("dat"), "Permission denied");
    ExpectFiles(Version::V2, Version::V1);
}

// A data file that another program keeps locked is not waited for: the import
// fails at once with its message and leaves both files and no temporary file.
TEST_F(SaveFault, ADataFileLockedByAnotherProgramFailsAtOnce) {
    const int lock = ::open((folder_ / "portfolio.dat").c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const RunResult result = RunProgram(Import(), folder_.path());
    ::close(lock);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "A fájlt egy másik program zárolta: " + PathOf("dat") + ".\n");
    EXPECT_EQ(TemporaryFiles(folder_.path()), std::vector<std::string>{});
    ExpectFiles(Version::V2, Version::V1);
}

// A run of the companion that is refused: its arguments and the path that
// its message names.
struct RefusedRun {
    const char* what;
    std::vector<std::string> args;
    std::string reported;
};

constexpr const char* kOneRowCsv =
    "Megnevezés;Névérték;Kamat;Hó;Indul\r\nA;1000;5,25;12;2024.01.15\r\n";

// A FIFO as the data file, the CSV or the import target is refused at once
// with the reason; without O_NONBLOCK the program would wait in open() for a
// writer forever (`timeout` ends it then, and the test fails).
TEST(SpecialFiles, AFifoIsRefusedWithoutBlocking) {
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    WriteText(folder / "one.csv", kOneRowCsv);
    const std::string real = fs::canonical(folder.path()).string();
    const RefusedRun cases[] = {
        {"the data file of export", {"export", "fifo"}, "fifo"},
        {"the CSV of import", {"import", "fifo", "target.dat"}, "fifo"},
        {"the target of import", {"import", "one.csv", "fifo"}, real + "/fifo"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"timeout", "20", cli.string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult result = RunProgram(argv, folder.path());
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.err, "A fájl nem olvasható: " + c.reported + ": nem közönséges fájl.\n")
            << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_TRUE(fs::is_fifo(folder / "fifo")) << c.what;
        EXPECT_FALSE(fs::exists(folder / "target.dat")) << c.what;
    }
}

// Run as root, neither import nor export follows a link that another user
// planted in a shared folder (world-writable, sticky, as /tmp) into a folder
// of root's own: the write is refused with the reason, and nothing is made
// there.
TEST(PlantedLinks, ImportAndExportDoNotFollowAnotherUsersLinkInASharedFolder) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "p.dat", {{"Kötvény", "100000", "10,00", "12", "2024.01.15"}});
    WriteText(folder / "one.csv", kOneRowCsv);
    fs::create_directory(folder / "private");
    fs::create_directory(folder / "shared");
    ASSERT_EQ(::chmod((folder / "private").c_str(), 0700), 0);
    ASSERT_EQ(::chmod((folder / "shared").c_str(), 01777), 0);
    for (const char* name : {"out.csv", "in.dat"}) {
        const fs::path link = folder / "shared" / name;
        fs::create_symlink(fs::path("../private") / name, link);
        ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    }
    const std::string real = fs::canonical(folder.path()).string();
    const RefusedRun cases[] = {
        {"the output of export",
         {"export", "p.dat", "--output", "shared/out.csv"},
         "shared/out.csv"},
        {"the target of import", {"import", "one.csv", "shared/in.dat"}, real + "/shared/in.dat"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {cli.string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult result = RunProgram(argv, folder.path());
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.err, "A fájl nem írható: " + c.reported +
                                  ": más felhasználó szimbolikus linkje egy mindenki által írható "
                                  "közös mappában.\n")
            << c.what;
        EXPECT_TRUE(fs::is_empty(folder / "private")) << c.what;
    }
}

// Writes the data file p.dat into the companion's folder and exports it while
// no settings file is there.
RunResult ExportWithTheDefaults(const TempFolder& folder, const fs::path& cli) {
    WriteDataFile(folder / "p.dat", {{"Kötvény", "100000", "10,00", "12", "2024.01.15"}});
    return RunProgram({cli.string(), "export", "p.dat"}, folder.path());
}

// A settings file larger than 1 MiB is not read (a sparse 2 GiB file here): the
// defaults hold, and standard error says why, once, before the command's work.
TEST(SpecialFiles, AnOversizedSettingsFileGivesTheDefaultsAndSaysSo) {
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    const RunResult plain = ExportWithTheDefaults(folder, cli);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;

    // Read, the tax of 50 % would change the yields.
    WriteText(folder / "valdorinka.ini", "[Settings]\r\nKamatado=50\r\n");
    fs::resize_file(folder / "valdorinka.ini", std::uintmax_t{2} << 30);
    const RunResult result = RunProgram({cli.string(), "export", "p.dat"}, folder.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(result.err,
              "A beállításfájl túl nagy (legfeljebb 1 MiB lehet), ezért az alapbeállítások "
              "érvényesek: " +
                  (folder / "valdorinka.ini").string() + "\n");
}

// A FIFO as the settings file is not waited for: the defaults hold, and
// standard error says why.
TEST(SpecialFiles, AFifoAsTheSettingsFileGivesTheDefaultsAndSaysSo) {
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    const RunResult plain = ExportWithTheDefaults(folder, cli);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;

    ASSERT_EQ(::mkfifo((folder / "valdorinka.ini").c_str(), 0600), 0);
    const RunResult result =
        RunProgram({"timeout", "20", cli.string(), "export", "p.dat"}, folder.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(result.err,
              "A beállításfájl nem közönséges fájl, ezért az alapbeállítások érvényesek: " +
                  (folder / "valdorinka.ini").string() + "\n");
}

}  // namespace
}  // namespace valdorinka::clitest
