// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's items for the payouts: "Várható kifizetések..." opens its
// window over the main window, counting the window's today; "Lejáró tételek
// megnyitáskor" shows the holdings maturing soon after an open only while it
// is checked, and is kept with the other settings.

#include <QDialog>
#include <QTableView>

#include "GuiTestSupport.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// The object names of the dialogs shown while `command` runs, each closed
// with Esc, and whether each was modal over the main window.
QStringList DialogsShownBy(TForm1& form, const std::function<void()>& command) {
    QStringList shown;
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        shown << dialog->objectName() + (dialog->parentWidget() == &form && dialog->isModal()
                                             ? QString()
                                             : QStringLiteral("?"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    command();
    return shown;
}

}  // namespace

class PayoutsCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void payoutsWindowOpensOverTheWindow();
    void unreadableCellIsReported();
    void maturingListAfterAnOpen_data();
    void maturingListAfterAnOpen();
    void settingIsSavedAndReadBack();
};

void PayoutsCommandsTest::payoutsWindowOpensOverTheWindow() {
    WindowFixture window({}, [] { return EncodeDate(2024, 10, 1); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(OpenDataFile(window, kThreeHoldings));

    QString firstLine;
    ModalAnswer<QDialog> answer([&](QDialog* dialog) {
        QVERIFY(dialog->parentWidget() == &form && dialog->isModal());
        const auto* table = dialog->findChild<QTableView*>();
        QVERIFY(table);
        // Béta matured before October 2024: the first line; then October.
        firstLine = table->model()->index(0, 0).data().toString() + QLatin1Char('|') +
                    table->model()->index(1, 0).data().toString();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(Trigger(form, "Vrhatkifizetsek1"));
    QVERIFY(answer.answered());
    QCOMPARE(firstLine, QStringLiteral("Lejárt|2024.10"));
    QVERIFY(window.Prompts().errors.empty());
    QVERIFY(form.findChildren<QDialog*>().isEmpty());
}

void PayoutsCommandsTest::unreadableCellIsReported() {
    WindowFixture window({}, [] { return EncodeDate(2024, 10, 1); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    window.PutHolding(0, "Alfa", "1" + kNbsp + "000", "5,00", "12", "2024.01.15");
    QVERIFY(Trigger(form, "jraszmols1"));
    window.SetCell(ColPayout, 0, "12a");
    const QStringList shown = DialogsShownBy(form, [&] { Trigger(form, "Vrhatkifizetsek1"); });
    QCOMPARE(shown, QStringList());
    QCOMPARE(window.Prompts().errors.size(), std::size_t{1});
}

void PayoutsCommandsTest::maturingListAfterAnOpen_data() {
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<int>("todayMonth");
    QTest::addColumn<QStringList>("shown");
    // Béta matures on 2024.09.01: within 30 days of 2024.08.15.
    QTest::newRow("off") << false << 8 << QStringList();
    QTest::newRow("on, one maturing") << true << 8 << QStringList{"MaturingForm"};
    QTest::newRow("on, none maturing") << true << 2 << QStringList();
}

void PayoutsCommandsTest::maturingListAfterAnOpen() {
    QFETCH(bool, switchedOn);
    QFETCH(int, todayMonth);
    QFETCH(QStringList, shown);
    WindowFixture window({}, [todayMonth] { return EncodeDate(2024, todayMonth, 15); });
    QVERIFY(window.Ready());
    TForm1& form = window.Form();
    QVERIFY(!Item(form, "Lejrttelek1")->isChecked());  // off by default
    if (switchedOn) {
        QVERIFY(Trigger(form, "Lejrttelek1"));
        QVERIFY(Item(form, "Lejrttelek1")->isChecked());
    }
    QVERIFY(QueueDataFile(window, kThreeHoldings));
    QCOMPARE(DialogsShownBy(form, [&] { Trigger(form, "Megnyits1"); }), shown);
    QCOMPARE(window.Cell(ColName, 2), std::string("Gamma"));
    QVERIFY(window.Prompts().errors.empty());
}

void PayoutsCommandsTest::settingIsSavedAndReadBack() {
    QTemporaryDir folder;
    const std::filesystem::path path = ToPath(folder.filePath(QStringLiteral("valdorinka.ini")));
    {
        WindowFixture window(path);
        QVERIFY(window.Ready());
        QVERIFY(Trigger(window.Form(), "Lejrttelek1"));
        QVERIFY(Trigger(window.Form(), "Belltsokmentse1"));
        QVERIFY(window.Prompts().errors.empty());
    }
    WindowFixture next(path);
    QVERIFY(next.Ready());
    QVERIFY(Item(next.Form(), "Lejrttelek1")->isChecked());
    QVERIFY(UserSettings(next.Form()).ShowMaturingAfterOpen);
}

QTEST_MAIN(PayoutsCommandsTest)
#include "PayoutsCommandsTest.moc"
