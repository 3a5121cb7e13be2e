// SPDX-License-Identifier: GPL-3.0-or-later
// Every secondary window as its command opens it: caption, client size,
// frame, place on the screen, and each control's place, text, alignment and
// font; texts that fit their controls in the fonts of this machine; Esc; and
// the two default message boxes.

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <stdexcept>

#include "dialogs/MessageBoxes.h"
#include "dialogs/Prompts.h"
#include "tests/dialogs/ModalAnswer.h"
#include "tests/dialogs/OpenWindow.h"

using namespace valdorinka;
using valdorinka::test::ModalAnswer;
using valdorinka::test::OpenAndInspect;
using namespace Qt::StringLiterals;

namespace {

// Stands in the alignment column for "do not compare". It is -1 and not 0 because 0 is a real
// result: AlignmentOf gives the empty flags, 0, for a widget that is not a label.
constexpr int kNotChecked = -1;

// Tries one widget family after another. Push buttons are caught as QAbstractButton. A widget of
// another kind, such as a memo, a panel or a picture, yields a null string, so a row for one must
// leave its text null, which makes controls() skip the comparison.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    return {};
}

// Only labels are asked for their alignment. Anything else gives the empty flags, which is why the
// rows of edits and buttons carry kNotChecked.
Qt::Alignment AlignmentOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->alignment();
    }
    return {};
}

QString Money(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A table whose columns Qt itself measures, each text laid out.
class QtMeasuredList : public QTableWidget {
  public:
    using QTableView::sizeHintForColumn;
};

}  // namespace

// Qt Test runs each checking slot once for every row that the slot of the same name ending in
// _data has made. Apart from messageBoxes(), the slots hand an id and a lambda to OpenAndInspect,
// which builds a fresh register, runs the window's command and calls the lambda while the window
// is shown. A failed check inside the lambda returns from the lambda alone; Qt Test remembers the
// failure, and OpenAndInspect then closes the window. An id OpenAndInspect does not know opens
// nothing and makes it return false.
class DialogLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void windows_data();
    void windows();
    void controls_data();
    void controls();
    void textsFit_data();
    void textsFit();
    void listsFitTheirTexts_data();
    void listsFitTheirTexts();
    void escape_data();
    void escape();
    void messageBoxes_data();
    void messageBoxes();
};

// The id selects the command in OpenAndInspect, so a new row needs a branch there first. One
// client size per window is enough, because windows() expects the minimum and the maximum to equal
// it.
void DialogLayoutTest::windows_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::newRow("totals of all holdings") << "Form2" << u"Összesítés"_s << QSize(289, 160);
    // Differs from the totals of all holdings in its caption alone; the client size is the same
    // 289 by 160.
    QTest::newRow("totals of one day")
        << "Form2day" << u"Adott napi kifizetés"_s << QSize(289, 160);
    QTest::newRow("usage help") << "Form3" << u"Használat"_s << QSize(664, 455);
    QTest::newRow("about") << "Form4" << u"Névjegy"_s << QSize(241, 152);
    QTest::newRow("password of a file") << "Form5" << u"Jelszóval védett fájl"_s << QSize(233, 97);
    QTest::newRow("password setting") << "Form6" << u"Jelszó"_s << QSize(273, 137);
    QTest::newRow("today's yield") << "Form7" << u"Mai hozam"_s << QSize(289, 63);
    QTest::newRow("changelog") << "Form8" << u"Napló"_s << QSize(663, 453);
    QTest::newRow("value on a day") << "ValueForm" << u"Érték adott napon"_s << QSize(620, 360);
    QTest::newRow("tax year") << "TaxYearForm" << u"Adóév"_s << QSize(560, 360);
    QTest::newRow("renewal") << "RenewalForm" << u"Megújítás"_s << QSize(380, 250);
    QTest::newRow("archive") << "ArchiveForm" << u"Archívum"_s << QSize(900, 400);
}

// Checks the properties of the window as a whole; what stands inside it is left to controls().
void DialogLayoutTest::windows() {
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    const bool shown = OpenAndInspect(id, [&](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->size(), client);
        // A minimum and a maximum equal to the size keep the user and the layouts from resizing
        // the window, which the fixed places in controls_data() rely on.
        QCOMPARE(dialog->minimumSize(), client);
        QCOMPARE(dialog->maximumSize(), client);
        QVERIFY(dialog->isModal());
        // Qt deletes a dialog with this attribute once it has closed, so the code that opened it
        // could no longer read what was entered.
        QVERIFY(!dialog->testAttribute(Qt::WA_DeleteOnClose));
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // geometry() leaves the frame out, so it is the client area that is centred, on the part
        // of the screen that task bars leave free.
        const QPoint offCentre =
            dialog->geometry().center() - dialog->screen()->availableGeometry().center();
        // Whole-pixel centres round down: a height of 160 starting at 0 has its centre at (0 +
        // 159) / 2 = 79. The sum of both offsets may be 1, so one pixel off on one axis passes and
        // one pixel off on both does not.
        QVERIFY2(offCentre.manhattanLength() <= 1,
                 qPrintable(QStringLiteral("off by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
        // No button is a default button, so Enter presses none of them; but
        // the renewal's, which Enter presses to renew.
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // The button is recognised by its text, so a new wording of the renewal button has to
            // be repeated here.
            const bool enterPresses = id == u"RenewalForm" && button->text() == u"Megújítás";
            // Qt makes a push button inside a dialog auto-default unless told otherwise, and Enter
            // would then press whichever one has the focus. So autoDefault must be off even for
            // the renewal's button, which is the default by isDefault alone.
            QVERIFY2(!button->autoDefault() && button->isDefault() == enterPresses,
                     qPrintable(button->text()));
        }
    });
    // If no dialog appears, the lambda never runs and none of its checks can fail; this line is
    // what fails the test then.
    QVERIFY(shown);
}

// One row per control. Three values switch checks off: a null text, kNotChecked as the alignment,
// and 0 as the pixel size, which skips bold and fixedPitch too, so their values in such a row are
// mere fillers. Places are in the client coordinates of the dialog, whatever the parent of the
// control.
void DialogLayoutTest::controls_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("fixedPitch");

    // The flags are compared as a whole, so a label that is centred but lacks AlignTop fails. They
    // are kept as int so that the column can also hold kNotChecked.
    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    const int right = Qt::AlignRight | Qt::AlignTop;
    // For captions next to an edit of the same height: the caption at y 38 is 21 high like its
    // edit, ends at 24 + 113 = 137, and the edit begins at 144.
    const int beside = Qt::AlignRight | Qt::AlignVCenter;
    const int none = kNotChecked;

    // The reference in the return type matters: the values streamed in must reach the row that Qt
    // Test keeps, not a copy of it.
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    // As wide as the client area, 289, so text centred in the label is centred in the window.
    row("totals heading") << "Form2"
                          << "Label1" << QRect(0, 8, 289, 17) << u"Mindegyik bejegyzés"_s << centred
                          << 13 << true << true;
    // The captions end at 145 and the values run from 152 to 281, which leaves a gap of 7 and a
    // right margin of 8. The lines follow each other every 24 pixels, from the heading at 8 to the
    // button at 128.
    row("totals count caption") << "Form2"
                                << "Label2" << QRect(0, 32, 145, 17) << u"Tételek száma:"_s << right
                                << 13 << false << true;
    row("totals count") << "Form2"
                        << "Label3" << QRect(152, 32, 129, 17) << u"3 db"_s << right << 13 << false
                        << true;
    row("totals face value caption") << "Form2"
                                     << "Label4" << QRect(0, 56, 145, 17) << u"Összes alaptőke:"_s
                                     << right << 13 << false << true;
    row("totals face value") << "Form2"
                             << "Label5" << QRect(152, 56, 129, 17)
                             << Money(u"3\u00A0500\u00A0000 Ft") << right << 13 << false << true;
    row("totals yield caption") << "Form2"
                                << "Label6" << QRect(0, 80, 145, 17) << u"Ősszes hozam:"_s << right
                                << 13 << false << true;
    row("totals yield") << "Form2"
                        << "Label7" << QRect(152, 80, 129, 17) << Money(u"75\u00A0000 Ft") << right
                        << 13 << false << true;
    row("totals payout caption") << "Form2"
                                 << "Label8" << QRect(0, 104, 145, 17) << u"Összes kifizetés:"_s
                                 << right << 13 << false << true;
    // The expected amounts agree with each other: 3 500 000 of face value and 75 000 of yield make
    // 3 575 000. A change to the sample register has to be carried through all of them.
    row("totals payout") << "Form2"
                         << "Label9" << QRect(152, 104, 129, 17) << Money(u"3\u00A0575\u00A0000 Ft")
                         << right << 13 << false << true;
    row("totals close") << "Form2"
                        << "Button1" << QRect(108, 128, 75, 25) << u"Bezár"_s << none << 11 << false
                        << false;
    row("one day heading") << "Form2day"
                           << "Label1" << QRect(0, 8, 289, 17) << u"2025.01.01 napi kifizetés"_s
                           << centred << 13 << true << true;

    // The amount holds on whatever day the test runs, because OpenAndInspect passes 2024.07.01 as
    // today.
    row("yield text") << "Form7"
                      << "Label1" << QRect(0, 8, 289, 17) << u"A mai napra eső hozam: 200 Ft"_s
                      << centred << 13 << false << true;
    row("yield close") << "Form7"
                       << "Button1" << QRect(108, 32, 75, 25) << u"Bezár"_s << none << 11 << false
                       << false;

    // The memo fills the client area, so its size repeats the one in windows_data() and the two
    // must change together. Its text is left null because TextOf does not read memos.
    row("usage memo") << "Form3"
                      << "Memo1" << QRect(0, 0, 664, 455) << QString() << none << 13 << false
                      << true;
    row("changelog memo") << "Form8"
                          << "Memo1" << QRect(0, 0, 663, 453) << QString() << none << 13 << false
                          << true;

    // The panel covers the whole client area. With a pixel size of 0, neither its font nor the two
    // flags after it are compared.
    row("about panel") << "Form4"
                       << "Panel1" << QRect(0, 0, 241, 152) << QString() << none << 0 << false
                       << false;
    // The version is part of the expected text, so a new version number needs a change here.
    row("about title") << "Form4"
                       << "Label1" << QRect(8, 5, 225, 17) << u"Valdorinka V1.01"_s << centred << 13
                       << true << false;
    row("about rule") << "Form4"
                      << "Bevel1" << QRect(5, 33, 229, 9) << QString() << none << 0 << false
                      << false;
    row("about picture") << "Form4"
                         << "Image1" << QRect(5, 46, 100, 100) << QString() << none << 0 << false
                         << false;
    row("about maker") << "Form4"
                       << "Label3" << QRect(112, 48, 121, 17) << u"A Valdorinka fejlesztői"_s
                       << centred << 11 << true << false;
    row("about web address") << "Form4"
                             << "Label4" << QRect(112, 72, 121, 17) << u"valdorinka.example.net"_s
                             << centred << 11 << false << false;
    row("about e-mail") << "Form4"
                        << "Label5" << QRect(112, 96, 121, 17) << u"valdorinka@example.net"_s
                        << centred << 11 << false << false;
    row("about close") << "Form4"
                       << "Button1" << QRect(136, 120, 75, 25) << u"Bezár"_s << none << 11 << false
                       << false;

    row("file password prompt") << "Form5"
                                << "Label1" << QRect(0, 8, 233, 17) << u"Jelszó megadása:"_s
                                << centred << 11 << false << false;
    // The null text leaves the content of the edit unchecked. The edit stands in the middle: 77 +
    // 79 + 77 = 233, the client width.
    row("file password edit") << "Form5"
                              << "Edit1" << QRect(77, 32, 79, 21) << QString() << none << 13 << true
                              << true;
    // The two buttons are placed symmetrically: 34 to the left of this one, 15 between them, and
    // 233 - 199 = 34 to the right of the other.
    row("file password ok") << "Form5"
                            << "Button1" << QRect(34, 64, 75, 25) << u"Ok"_s << none << 11 << false
                            << false;
    row("file password cancel") << "Form5"
                                << "Button2" << QRect(124, 64, 75, 25) << u"Mégse"_s << none << 11
                                << false << false;

    // OpenAndInspect hands this window a newly made FileState, so the label must report that there
    // is no password.
    row("password state") << "Form6"
                          << "Label1" << QRect(0, 8, 273, 17)
                          << u"Jelenlegi állapot: Nincs jelszó"_s << centred << 11 << true << false;
    row("password entry caption") << "Form6"
                                  << "Label2" << QRect(24, 38, 113, 21) << u"Jelszó megadása:"_s
                                  << beside << 11 << false << false;
    row("password entry") << "Form6"
                          << "Edit1" << QRect(144, 38, 79, 21) << QString() << none << 13 << true
                          << true;
    row("password repeat caption") << "Form6"
                                   << "Label3" << QRect(24, 66, 113, 21) << u"Jelszó ismétlése:"_s
                                   << beside << 11 << false << false;
    row("password repeat") << "Form6"
                           << "Edit2" << QRect(144, 66, 79, 21) << QString() << none << 13 << true
                           << true;
    // Three buttons of 75 with gaps of 8 and margins of 16 fill the width: 16 + 75 + 8 + 75 + 8 +
    // 75 + 16 = 273.
    row("password ok") << "Form6"
                       << "Button1" << QRect(16, 100, 75, 25) << u"Ok"_s << none << 11 << false
                       << false;
    row("password none") << "Form6"
                         << "Button2" << QRect(99, 100, 75, 25) << u"Nincs jelszó"_s << none << 11
                         << false << false;
    row("password cancel") << "Form6"
                           << "Button3" << QRect(182, 100, 75, 25) << u"Mégse"_s << none << 11
                           << false << false;
}

// Finds the control by its object name at any depth, then compares place, text, alignment and
// font, leaving out what the row has switched off.
void DialogLayoutTest::controls() {
    QFETCH(QString, id);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, fixedPitch);
    const bool shown = OpenAndInspect(id, [&](QDialog* dialog) {
        const auto* widget = dialog->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QVERIFY(widget->isVisible());
        // pos() would be relative to the parent widget, which need not be the dialog; mapTo gives
        // dialog coordinates at any depth.
        QCOMPARE(QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size()), place);
        // Null, not empty, means unchecked: a row that expects a control to be blank has to give
        // an empty literal, since QString() would skip the comparison.
        if (!text.isNull()) {
            QCOMPARE(TextOf(widget), text);
        }
        if (alignment != kNotChecked) {
            QCOMPARE(AlignmentOf(widget), Qt::Alignment(alignment));
        }
        if (pixelSize != 0) {
            // QFontInfo tells which font the system really found, where QFont would only repeat
            // the one asked for. A substitute for a missing font that is not fixed pitch is
            // noticed this way.
            const QFontInfo font(widget->font());
            QCOMPARE(font.pixelSize(), pixelSize);
            QCOMPARE(font.bold(), bold);
            QCOMPARE(font.fixedPitch(), fixedPitch);
        }
    });
    QVERIFY(shown);
}

// The id doubles as the name of the row. The windows built around a list are measured in
// listsFitTheirTexts().
void DialogLayoutTest::textsFit_data() {
    QTest::addColumn<QString>("id");
    for (const char* id :
         {"Form2", "Form2day", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8"}) {
        QTest::newRow(id) << QString::fromLatin1(id);
    }
}

// Every text is whole in the fonts this machine has: labels and buttons
// within their bounds, every line of the memos within the text area.
void DialogLayoutTest::textsFit() {
    QFETCH(QString, id);
    const bool shown = OpenAndInspect(id, [&](QDialog* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            const QFontMetrics metrics(label->font());
            // The room inside the label's frame and margins, which can be less than its size.
            const QRect room = label->contentsRect();
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= room.width(),
                     qPrintable(label->objectName() + u": "_s + label->text()));
            // An empty label may be lower than a line of text, as it has nothing to cut off.
            QVERIFY2(label->text().isEmpty() || metrics.height() <= room.height(),
                     qPrintable(label->objectName()));
        }
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // The style keeps this much of the width for itself, so a button of 75 offers its text
            // only 75 less the margin.
            const int margin =
                button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) + margin <=
                         button->width(),
                     qPrintable(button->text()));
        }
        for (const QPlainTextEdit* memo : dialog->findChildren<QPlainTextEdit*>()) {
            const QFontMetrics metrics(memo->font());
            // The viewport already excludes the frame and any scroll bar. The document margin lies
            // on both sides, hence twice: Qt's default of 4 takes 8 pixels.
            const int room = memo->viewport()->width() -
                             2 * static_cast<int>(memo->document()->documentMargin());
            // Each line is measured unwrapped, so one that would wrap or need scrolling sideways
            // is reported by its own text.
            for (const QString& line : memo->toPlainText().split(u'\n')) {
                QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
            }
        }
    });
    QVERIFY(shown);
}

// Bold cells are the telling case: their texts usually run wider than in the list's own font, so a
// measure that ignored the font of a cell would fall short of Qt's.
void DialogLayoutTest::listsFitTheirTexts_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("value on a day, its total bold") << "ValueForm";
    QTest::newRow("tax year, its years bold") << "TaxYearForm";
}

// The lists measure their columns by the texts' widths alone, faster than
// Qt's measure, which lays each text out: the widths are Qt's all the same.
void DialogLayoutTest::listsFitTheirTexts() {
    QFETCH(QString, id);
    const bool shown = OpenAndInspect(id, [&](QDialog* dialog) {
        const QList<QTableWidget*> lists = dialog->findChildren<QTableWidget*>();
        QCOMPARE(lists.size(), 1);
        QTableWidget* list = lists.front();
        QVERIFY(list->rowCount() > 1);
        // Builds a new plain table from the list's present cells on each call, so the second call
        // compares the changed text and not widths from the first.
        const auto compare = [list] {
            QtMeasuredList measured;
            // A cell without a font of its own takes that of its table, so the copy needs the
            // list's font to measure alike.
            measured.setFont(list->font());
            measured.setRowCount(list->rowCount());
            measured.setColumnCount(list->columnCount());
            for (int row = 0; row < list->rowCount(); ++row) {
                for (int column = 0; column < list->columnCount(); ++column) {
                    // An item belongs to one table, so the copy gets clones and owns them. Every
                    // cell must hold an item, since item() is null for one that was never set.
                    measured.setItem(row, column, list->item(row, column)->clone());
                }
            }
            for (int column = 0; column < list->columnCount(); ++column) {
                // The function is protected in QTableView but public in QAbstractItemView. The
                // call is virtual, so through the base it still reaches the list's own measure.
                QCOMPARE(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column),
                         measured.sizeHintForColumn(column));
            }
        };
        compare();
        // A cell that changes is measured again.
        const int before = static_cast<QAbstractItemView*>(list)->sizeHintForColumn(1);
        // Much wider than the sample's amounts, so the column must grow. A width remembered from
        // the first measurement would leave the hint equal to before.
        list->item(list->rowCount() - 1, 1)->setText(u"999\u00A0999\u00A0999\u00A0999"_s);
        QVERIFY(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(1) > before);
        compare();
    });
    QVERIFY(shown);
}

// The memo windows come twice because a focused text edit sees the key before the dialog does.
void DialogLayoutTest::escape_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("focusText");
    QTest::addColumn<int>("result");
    // "Bezár" is the cancel button and gives OK; the memo windows close.
    QTest::newRow("totals") << "Form2" << false << int(QDialog::Accepted);
    QTest::newRow("today's yield") << "Form7" << false << int(QDialog::Accepted);
    QTest::newRow("about") << "Form4" << false << int(QDialog::Accepted);
    QTest::newRow("usage help") << "Form3" << false << int(QDialog::Rejected);
    QTest::newRow("usage help, text focused") << "Form3" << true << int(QDialog::Rejected);
    QTest::newRow("changelog") << "Form8" << false << int(QDialog::Rejected);
    QTest::newRow("changelog, text focused") << "Form8" << true << int(QDialog::Rejected);
    QTest::newRow("password of a file") << "Form5" << false << int(QDialog::Rejected);
    QTest::newRow("password setting") << "Form6" << false << int(QDialog::Rejected);
    QTest::newRow("value on a day") << "ValueForm" << false << int(QDialog::Rejected);
    QTest::newRow("tax year") << "TaxYearForm" << false << int(QDialog::Rejected);
    QTest::newRow("renewal") << "RenewalForm" << false << int(QDialog::Rejected);
    QTest::newRow("archive") << "ArchiveForm" << false << int(QDialog::Rejected);
}

// Sends Esc where a user's key press would go, then checks that the window has closed and with
// which result.
void DialogLayoutTest::escape() {
    QFETCH(QString, id);
    QFETCH(bool, focusText);
    QFETCH(int, result);
    // Neither Accepted (1) nor Rejected (0), so a finished signal that never came cannot pass for
    // a result.
    int finished = -1;
    const bool shown = OpenAndInspect(id, [&](QDialog* dialog) {
        QObject::connect(dialog, &QDialog::finished, [&](int code) { finished = code; });
        QWidget* target = dialog;
        if (focusText) {
            target = dialog->findChild<QPlainTextEdit*>(u"Memo1"_s);
            QVERIFY(target != nullptr);
            target->setFocus();
        } else if (dialog->focusWidget() != nullptr) {
            // The key goes to the control with the focus, which has to let it through to the
            // dialog. Sent to the dialog directly, it would miss a control that keeps Esc for
            // itself.
            target = dialog->focusWidget();
        }
        QTest::keyClick(target, Qt::Key_Escape);
        // Has to be checked here: OpenAndInspect rejects a window that is still open, and that
        // Rejected would look like the expected answer to Esc.
        QVERIFY(!dialog->isVisible());
    });
    QVERIFY(shown);
    QCOMPARE(finished, result);
}

// The message is what the caller passes and shown is what the box displays. They differ only where
// an error lacks its full stop, as "Hiba" becomes "Hiba."; plain messages stay as they are.
void DialogLayoutTest::messageBoxes_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("icon");
    QTest::newRow("plain") << false << u"Hiba a(z) 3. sorban!"_s << u"Hiba a(z) 3. sorban!"_s
                           << int(QMessageBox::NoIcon);
    // A short text alone would make a narrow box, so this row puts the width checks on the caption
    // to the test.
    QTest::newRow("plain, shorter than its caption")
        << false << u"Hibás jelszó!"_s << u"Hibás jelszó!"_s << int(QMessageBox::NoIcon);
    QTest::newRow("error, short") << true << u"Hiba"_s << u"Hiba."_s << int(QMessageBox::Critical);
    QTest::newRow("plain, markup shown as typed")
        << false << u"<b>nem</b> félkövér"_s << u"<b>nem</b> félkövér"_s
        << int(QMessageBox::NoIcon);
    QTest::newRow("error gets a full stop")
        << true << u"'' is not a valid integer value"_s << u"'' is not a valid integer value."_s
        << int(QMessageBox::Critical);
    QTest::newRow("error keeps its full stop")
        << true << u"Invalid argument to date encode."_s << u"Invalid argument to date encode."_s
        << int(QMessageBox::Critical);
}

void DialogLayoutTest::messageBoxes() {
    QFETCH(bool, error);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(int, icon);
    // Set up before the prompt is called, because the box holds up that call until it is closed.
    // Should a check fail before the click at the end, ModalAnswer rejects the box.
    ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), u"Valdorinka"_s);
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(int(box->icon()), icon);
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front()->text(), u"OK"_s);
        // Wide enough for a title bar to show the caption in full, with
        // room for four square buttons as tall as the caption's text.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        // Bold text usually runs wider, so this measures the more demanding title bar.
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        // With a caption 70 wide and 15 high, for example, CaptionWidth must be at least 70 + 4 *
        // 15 = 130.
        QVERIFY(CaptionWidth(box->windowTitle()) >=
                title.horizontalAdvance(box->windowTitle()) + 4 * title.height());
        QVERIFY2(box->width() >= CaptionWidth(box->windowTitle()),
                 qPrintable(u"%1 < %2"_s.arg(box->width()).arg(CaptionWidth(box->windowTitle()))));
        buttons.front()->click();
    });
    WidgetPrompts prompts(nullptr);
    if (error) {
        // The text travels as UTF-8 inside the exception, as it would from a failing command.
        prompts.ShowError(std::runtime_error(message.toStdString()));
    } else {
        prompts.ShowMessage(message);
    }
    QVERIFY(answer.answered());
}

QTEST_MAIN(DialogLayoutTest)
#include "DialogLayoutTest.moc"
