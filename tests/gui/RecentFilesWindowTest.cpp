// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps in its state folder, and the drop of a file: the
// list of recent files in "Fájl" (filled by Open, Save, Save As and the
// command line, opening as "Megnyitás..." does, a missing file reported and
// taken off), a dropped data file opened and a dropped CSV imported, and the
// window's place restored onto the screen there is.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include "GuiTestSupport.h"
#include "app/Application.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// A window whose state folder is `state`.
std::unique_ptr<WindowFixture> WindowWithState(const QString& state) {
    return std::make_unique<WindowFixture>(
        std::filesystem::path(), std::function<DayNumber()>(),
        [&state](TForm1Options& options) { options.stateFolder = ToPath(state); });
}

// The submenu's items: caption, and "disabled" where so.
QStringList RecentItems(TForm1& form) {
    QStringList items;
    for (const QAction* action :
         form.findChild<QMenu*>(QStringLiteral("Legutbbifjlok1"))->actions()) {
        items << action->text() + (action->isEnabled() ? QString() : QStringLiteral("|disabled"));
    }
    return items;
}

QString ReadText(const QString& file) {
    const std::vector<char> bytes = ReadBytes(file);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Drops `files` on the window as a drag from a file manager would.
bool Drop(TForm1& form, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) {
        urls << QUrl::fromLocalFile(file);
    }
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    return drop.isAccepted();
}

const QByteArray kGammaCsv = QByteArrayLiteral(
    "Megnevez\xC3\xA9s;N\xC3\xA9v\xC3\xA9rt\xC3\xA9k;Kamat;H\xC3\xB3;Indul\n"
    "Gamma;300000;4,00;24;2023.05.10\n");

}  // namespace

class RecentFilesWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void listFollowsOpenAndSave();
    void opensFromTheList();
    void missingFileIsReportedAndTakenOff();
    void dropOpensOrImports_data();
    void dropOpensOrImports();
    void placeKeptAndFitted();
};

// Open, Save As, Save and the command line put their file in front, once;
// the list outlives the window, in the state folder, not in the settings.
void RecentFilesWindowTest::listFollowsOpenAndSave() {
    QTemporaryDir folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    const QString a = folder.filePath(QStringLiteral("a.dat"));
    const QString b = folder.filePath(QStringLiteral("b.dat"));
    const QString c = folder.filePath(QStringLiteral("c & d.vny"));
    QVERIFY(WriteDataFile(a, kTwoHoldings));
    QVERIFY(WriteDataFile(b, kThreeHoldings));
    {
        const auto window = WindowWithState(state);
        TForm1& form = window->Form();
        QCOMPARE(RecentItems(form), QStringList{QStringLiteral("(ü&res)|disabled")});

        window->Prompts().openFileNames.push_back(a);
        QVERIFY(Trigger(form, "Megnyits1"));
        window->Prompts().saveFileNames.push_back(c);
        window->Prompts().saveFilters.push_back(kRegisterFileSaveFilter);
        QVERIFY(Trigger(form, "Mentsmsknt1"));
        QCOMPARE(Files(form).CurrentFileName, ToPath(c));
        OpenFileFromArguments(form, {QStringLiteral("valdorinka"), b});
        QTRY_COMPARE(Files(form).CurrentFileName, ToPath(b));
        // Another spelling of a listed file moves that entry up.
        const QString otherA = folder.filePath(QStringLiteral("x/../a.dat"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("x")));
        window->Prompts().openFileNames.push_back(otherA);
        QVERIFY(Trigger(form, "Megnyits1"));
        QCOMPARE(window->Prompts().errors, std::vector<QString>{});
        QCOMPARE(RecentItems(form),
                 QStringList({"&1 " + otherA, "&2 " + b, "&3 " + folder.path() + "/c && d.vny"}));
        QCOMPARE(ReadText(state + QStringLiteral("/recent")), otherA + "\n" + b + "\n" + c + "\n");
        // The list is read again before each change: here a list that
        // another window emptied, which Save then begins anew.
        QVERIFY(QFile::remove(state + QStringLiteral("/recent")));
        QVERIFY(Trigger(form, "Ments1"));
        QCOMPARE(RecentItems(form), QStringList{"&1 " + otherA});
        window->CloseWindow();
        QVERIFY(!QFileInfo::exists(window->FilePath(QStringLiteral("valdorinka.ini"))));
    }
    QCOMPARE(ReadText(state + QStringLiteral("/recent")),
             folder.filePath(QStringLiteral("x/../a.dat")) + "\n");
    const auto again = WindowWithState(state);
    QCOMPARE(RecentItems(again->Form()),
             QStringList{"&1 " + folder.filePath(QStringLiteral("x/../a.dat"))});
}

// At most ten, and the one chosen opens as "Megnyitás..." would.
void RecentFilesWindowTest::opensFromTheList() {
    QTemporaryDir folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    QStringList names;
    for (int n = 1; n <= 11; ++n) {
        names << folder.filePath(QStringLiteral("f%1.dat").arg(n));
        QVERIFY(WriteDataFile(names.back(), n == 4 ? kThreeHoldings : kTwoHoldings, "titok"));
    }
    QDir().mkpath(state);
    // Newest first: f11 … f1; what the list was given beyond ten is not read.
    WriteFile(state + QStringLiteral("/recent"),
              QStringList(names.rbegin(), names.rend()).join(QLatin1Char('\n')).toUtf8());
    const auto window = WindowWithState(state);
    TForm1& form = window->Form();
    const QStringList items = RecentItems(form);
    QCOMPARE(items.size(), 10);
    QCOMPARE(items.front(), "&1 " + names[10]);
    QCOMPARE(items.back(), "1&0 " + names[1]);

    window->Prompts().passwords.push_back("titok");
    QVERIFY(Trigger(form, "Legutbbifjl8"));  // f4
    QCOMPARE(window->Prompts().passwordPrompts, 1);
    QCOMPARE(window->Cell(ColName, 2), std::string("Gamma"));
    QCOMPARE(FileSeen(form), QStringLiteral("Valdorinka - f4.dat|Save|f4.dat|protected"));
    QCOMPARE(RecentItems(form).front(), "&1 " + names[3]);
    QCOMPARE(RecentItems(form).size(), 10);
    QCOMPARE(RecentItems(form).back(), "1&0 " + names[1]);
}

void RecentFilesWindowTest::missingFileIsReportedAndTakenOff() {
    QTemporaryDir folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    const QString kept = folder.filePath(QStringLiteral("kept.dat"));
    const QString gone = folder.filePath(QStringLiteral("gone.dat"));
    QVERIFY(WriteDataFile(kept, kTwoHoldings));
    QDir().mkpath(state);
    WriteFile(state + QStringLiteral("/recent"), (gone + "\n" + kept + "\n").toUtf8());
    const auto window = WindowWithState(state);
    TForm1& form = window->Form();
    window->SetCell(ColName, 0, "Saját");

    QVERIFY(Trigger(form, "Legutbbifjl1"));
    QCOMPARE(window->Prompts().messages,
             std::vector<QString>{QStringLiteral("A fájl nem található: ") + gone});
    QCOMPARE(window->Cell(ColName, 0), std::string("Saját"));
    QCOMPARE(RecentItems(form), QStringList{"&1 " + kept});
    QCOMPARE(ReadText(state + QStringLiteral("/recent")), kept + "\n");

    QVERIFY(QFile::remove(kept));
    QVERIFY(Trigger(form, "Legutbbifjl1"));
    QCOMPARE(RecentItems(form), QStringList{QStringLiteral("(ü&res)|disabled")});
    QCOMPARE(ReadText(state + QStringLiteral("/recent")), QString());
}

void RecentFilesWindowTest::dropOpensOrImports_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("name");  // the first holding's afterwards
    QTest::newRow("data file") << QStringList{"three.dat"}
                               << "Valdorinka - three.dat|Save|three.dat|open"
                               << "Alfa";
    QTest::newRow("CSV") << QStringList{"gamma.csv"} << "Valdorinka|no Save||open"
                         << "Gamma";
    QTest::newRow("CSV of upper-case name, then a data file")
        << QStringList{"GAMMA.CSV", "three.dat"} << "Valdorinka|no Save||open"
        << "Gamma";
    QTest::newRow("data file, then a CSV")
        << QStringList{"three.dat", "gamma.csv"} << "Valdorinka - three.dat|Save|three.dat|open"
        << "Alfa";
}

// Opened or imported as the menu's commands do: the import is a step that
// Undo takes back, the open begins a fresh history.
void RecentFilesWindowTest::dropOpensOrImports() {
    QFETCH(QStringList, files);
    QFETCH(QString, seen);
    QFETCH(QString, name);
    WindowFixture window;
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(WriteDataFile(window.FilePath(QStringLiteral("three.dat")), kThreeHoldings));
    WriteFile(window.FilePath(QStringLiteral("gamma.csv")), kGammaCsv);
    WriteFile(window.FilePath(QStringLiteral("GAMMA.CSV")), kGammaCsv);
    window.SetCell(ColName, 0, "Saját");
    QStringList paths;
    for (const QString& file : files) {
        paths << window.FilePath(file);
    }

    QVERIFY(Drop(form, paths));
    QTRY_COMPARE(window.CellQ(ColName, 0), name);
    QCOMPARE(FileSeen(form), seen);
    QCOMPARE(window.Prompts().errors, std::vector<QString>{});
    const bool imported = seen == QStringLiteral("Valdorinka|no Save||open");
    QCOMPARE(window.CellQ(ColName, 2), imported ? QString() : QStringLiteral("Gamma"));
    QCOMPARE(Trigger(form, "Visszavons1"), imported);
    QCOMPARE(window.CellQ(ColName, 0), imported ? QStringLiteral("Saját") : name);
}

// On the two screens that main() sets up: a primary of 1280 x 800 and, to
// its right, one of 1024 x 768.
void RecentFilesWindowTest::placeKeptAndFitted() {
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QTemporaryDir folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    const QString place = state + QStringLiteral("/window");
    {
        const auto first = WindowWithState(state);
        TForm1& form = first->Form();
        QCOMPARE(form.geometry(), QRect((1280 - 812) / 2, (800 - 568) / 2, 812, 568));
        form.setGeometry(100, 80, 900, 500);
        first->CloseWindow();
    }
    QCOMPARE(ReadText(place), QStringLiteral("100 80 900 500 0\n"));
    {
        const auto second = WindowWithState(state);
        QCOMPARE(second->Form().geometry(), QRect(100, 80, 900, 500));
        QVERIFY(!second->Form().isMaximized());
    }

    const struct {
        const char* what;
        QString saved;
        QRect restored;
        bool maximized;
    } cases[] = {
        {"on the second screen", "1400 100 812 400 0", QRect(1400, 100, 812, 400), false},
        {"off every screen", "-9000 -9000 812 300 0", QRect(234, 250, 812, 300), false},
        {"larger than its screen", "1300 -40 2000 2000 0", QRect(1280, 0, 1024, 768), false},
        {"maximised", "200 20 812 300 1", QRect(200, 20, 812, 300), true},
        {"damaged: the first start's", "200 20", QRect(234, 116, 812, 568), false},
    };
    for (const auto& c : cases) {
        WriteFile(place, c.saved.toUtf8());
        const auto window = WindowWithState(state);
        TForm1& form = window->Form();
        QVERIFY2(form.isMaximized() == c.maximized, c.what);
        QVERIFY2(form.normalGeometry() == c.restored,
                 qPrintable(QStringLiteral("%1: %2 %3 %4 %5")
                                .arg(c.what)
                                .arg(form.normalGeometry().x())
                                .arg(form.normalGeometry().y())
                                .arg(form.normalGeometry().width())
                                .arg(form.normalGeometry().height())));
        window->CloseWindow();
    }
    // A maximised window keeps its normal place for the next start.
    WriteFile(place, QByteArrayLiteral("200 20 812 300 1"));
    WindowWithState(state)->CloseWindow();
    QCOMPARE(ReadText(place), QStringLiteral("200 20 812 300 1\n"));
}

// The offscreen platform with two screens, in place of its one of 800 x 600,
// which is narrower than the window.
int main(int argc, char** argv) {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screens.json"));
    WriteFile(file,
              QByteArrayLiteral(
                  R"({"windowFrameMargins": false, "screens": [)"
                  R"({"name": "primary", "x": 0, "y": 0, "width": 1280, "height": 800},)"
                  R"({"name": "second", "x": 1280, "y": 0, "width": 1024, "height": 768}]})"));
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    QApplication application(argc, argv);
    RecentFilesWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecentFilesWindowTest.moc"
