// SPDX-License-Identifier: GPL-3.0-or-later
// A window killed while its user types: the typist (an offscreen window in a
// child process) types holdings and is killed with SIGKILL at a random moment,
// a few hundred times. Each restart must offer exactly what was typed up to
// the last completed record (or a later one that completed unreported), never
// a torn register, and never the record of a register just saved.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <random>

#include "FormFixtures.h"
#include "GuiTestSupport.h"
#include "UnsavedWorkTyping.h"
#include "datafile/DataFile.h"
#include "datafile/RegisterFile.h"
#include "register/RowOperations.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

constexpr int kRuns = 240;
constexpr int kAtOnce = 8;

struct Run {
    std::filesystem::path folder;
    QString dataFile;
    int saveAt = 0;
    std::string password;  // "-": unprotected
    int archiveEvery = 0;  // 0: nothing archived, and the data file form
    std::unique_ptr<QProcess> process;
};

// The holdings of a file of either form, its archive's with the grid's;
// nothing where it can't be opened.
std::optional<int> HoldingsInFile(const QString& file, const std::optional<std::string>& password) {
    RegisterGrid grid;
    FileState state;
    if (OpenRegister(
            ToPath(file), state, grid, [password] { return password; }, 0, 2024) ==
        OpenOutcome::Refused) {
        return std::nullopt;
    }
    int holdings = static_cast<int>(state.Archived.holdings.size());
    for (int row = 0; row < RowCount; ++row) {
        holdings += IsHolding(grid, row) ? 1 : 0;
    }
    return holdings;
}

// The last "W" count reported after the last "S", and the last "S".
struct Reported {
    std::optional<int> writtenAfterSave;
    std::optional<int> saved;
};

Reported ReadReport(const QByteArray& output) {
    Reported reported;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("W ")) {
            reported.writtenAfterSave = line.mid(2).toInt();
        } else if (line.startsWith("S ")) {
            reported.saved = line.mid(2).toInt();
            reported.writtenAfterSave.reset();
        }
    }
    return reported;
}

}  // namespace

class UnsavedWorkKillTest : public QObject {
    Q_OBJECT

  private slots:
    void killedWhileTyping();
};

void UnsavedWorkKillTest::killedWhileTyping() {
    QTemporaryDir root;
    std::mt19937 random(20270103);
    int withRecord = 0;
    int afterSave = 0;
    for (int first = 0; first < kRuns; first += kAtOnce) {
        std::vector<Run> runs;
        for (int index = first; index < first + kAtOnce && index < kRuns; ++index) {
            Run run;
            const QString base = root.filePath(QStringLiteral("run%1").arg(index));
            QVERIFY(QDir().mkpath(base));
            run.folder = ToPath(base) / "unsaved";
            // Every other run archives, in a register of our own form.
            run.archiveEvery = index % 2 == 0 ? 4 : 0;
            run.dataFile = base + (run.archiveEvery > 0 ? QStringLiteral("/reg.vny")
                                                        : QStringLiteral("/reg.dat"));
            run.saveAt = index % 3 == 0 ? std::uniform_int_distribution<int>(1, 40)(random) : 0;
            run.password = index % 4 == 1 || index % 8 == 2 ? "titok" : "-";
            run.process = std::make_unique<QProcess>();
            run.process->setProcessChannelMode(QProcess::SeparateChannels);
            run.process->start(
                QStringLiteral(VALDORINKA_TYPIST),
                {base + QStringLiteral("/unsaved"), run.dataFile, QString::number(run.saveAt),
                 QString::fromStdString(run.password), QString::number(run.archiveEvery)});
            const int killAfter = std::uniform_int_distribution<int>(40, 600)(random);
            QProcess* process = run.process.get();
            QTimer::singleShot(killAfter, process, [process] { process->kill(); });
            runs.push_back(std::move(run));
        }
        // The kills come from the event loop's timers.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(runs.begin(), runs.end(), [](const Run& run) {
                    return run.process->state() == QProcess::NotRunning;
                });
            },
            20000));
        for (Run& run : runs) {
            const QByteArray output = run.process->readAllStandardOutput();
            const Reported reported = ReadReport(output);
            const std::optional<std::string> password =
                run.password == "-" ? std::nullopt : std::optional<std::string>(run.password);

            // What the data file holds where a save was begun: its report
            // may not have come out before the kill.
            std::optional<int> saved;
            if (run.saveAt > 0 && QFile::exists(run.dataFile)) {
                saved = HoldingsInFile(run.dataFile, password);
                QVERIFY(saved.has_value());
                ++afterSave;
            }

            UnsavedWorkFolder folder(run.folder);
            const std::vector<UnsavedEntry> orphans = folder.Orphans();
            QVERIFY(orphans.size() <= 1);
            if (orphans.empty()) {
                // Nothing written since the last save, or nothing written at all.
                if (reported.writtenAfterSave) {
                    QVERIFY2(saved && *saved >= *reported.writtenAfterSave, output.constData());
                }
                continue;
            }
            ++withRecord;
            std::vector<unsigned char> bytes;
            QVERIFY(!folder.ReadRecord(orphans.front().id, bytes));
            UnsavedState state;
            std::string entered;
            QCOMPARE(ReadUnsavedRecord(
                         bytes, [&] { return password; }, state, entered),
                     UnsavedRead::Read);
            const int holdings =
                HoldingCount(state.cells) + static_cast<int>(state.archive.holdings.size());
            QVERIFY2(HoldsTypedHoldings(state.cells, state.archive, holdings, run.archiveEvery),
                     output.constData());
            if (reported.writtenAfterSave) {
                QVERIFY2(holdings >= *reported.writtenAfterSave, output.constData());
            }
            // A saved register leaves no record of itself: the record is of
            // what was typed after the save.
            if (saved) {
                QVERIFY2(holdings > *saved, output.constData());
            }
            if (password) {
                const std::string all(bytes.begin(), bytes.end());
                QVERIFY(all.find("Tétel") == std::string::npos);
            }

            // The restart offers it, and restores exactly that register.
            WindowFixture window(
                {}, {}, [&](TForm1Options& options) { options.unsavedWorkFolder = run.folder; });
            window.Prompts().yesNoAnswers.push_back(true);
            window.Prompts().passwords.push_back(password);
            window.Form().OfferUnsavedWork();
            QCOMPARE(window.Prompts().questions.size(), std::size_t{1});
            QVERIFY(CopyOfRegister(CoreGrid(window.Form())) == state.cells);
            QVERIFY(Files(window.Form()).Archived == state.archive);
            QCOMPARE(Files(window.Form()).PasswordSet, password.has_value());
        }
    }
    // Enough of the kills came while records were being written for the
    // test to have tested something.
    QVERIFY2(withRecord > kRuns / 3, qPrintable(QString::number(withRecord)));
    qInfo("%d of %d kills left a record; %d came after a save", withRecord, kRuns, afterSave);
}

QTEST_MAIN(UnsavedWorkKillTest)
#include "UnsavedWorkKillTest.moc"
