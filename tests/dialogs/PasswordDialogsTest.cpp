// SPDX-License-Identifier: GPL-3.0-or-later
// The two password dialogs: what they give back, what they change in the
// file state, their refusals, the length limit, the "*" echo and Enter, which
// presses no button.

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <string>

#include "datafile/FileState.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PasswordEntryDialog.h"
#include "tests/dialogs/ModalAnswer.h"
#include "tests/dialogs/RecordingPrompts.h"

using namespace valdorinka;
using namespace Qt::StringLiterals;
using valdorinka::test::ModalAnswer;

namespace {

// Drives both password dialogs as a user would, with key events and mouse clicks, and then checks
// the returned value or the file state. In most tests a ModalAnswer is set up first, then the
// command is called; it blocks while the answer types, checks and leaves the dialog, and the
// outcome is compared after it returns. Commands get a RecordingPrompts, so a refusal ends up in a
// list and opens no second modal window. stateShown and enterPressesNothing construct the dialogs
// directly, without a command. The helpers find controls by object name.
QLineEdit* Edit(QDialog* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Gives null if the dialog has no button of that name; the callers rely on the names being right.
// The same name can mean different buttons in the two dialogs, which LeaveDialog sorts out.
QPushButton* Button(QDialog* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Types `text` character by character, accented letters too (keyClicks
// takes ASCII only).
void Type(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // The line edit inserts the text the event carries, so the key code can stay unknown.
        // sendEvent delivers at once, and the text is in place when the loop ends.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// How a dialog is left.
enum class Leave { Ok, NoPassword, CancelButton, Escape, CloseWindow };

// Button2 is "Nincs jelszó" in TForm6 but "Mégse" in TForm5, so cancelling has to know which
// dialog it faces. Leave::NoPassword makes sense for TForm6 alone.
void LeaveDialog(QDialog* dialog, Leave leave) {
    const bool settingDialog = qobject_cast<TForm6*>(dialog) != nullptr;
    switch (leave) {
        case Leave::Ok:
            QTest::mouseClick(Button(dialog, "Button1"), Qt::LeftButton);
            break;
        case Leave::NoPassword:
            QTest::mouseClick(Button(dialog, "Button2"), Qt::LeftButton);
            break;
        case Leave::CancelButton:
            QTest::mouseClick(Button(dialog, settingDialog ? "Button3" : "Button2"),
                              Qt::LeftButton);
            break;
        case Leave::Escape:
            // Sent to the edit box, so the key has to pass through it to reach the dialog.
            QTest::keyClick(Edit(dialog, "Edit1"), Qt::Key_Escape);
            break;
        case Leave::CloseWindow:
            dialog->close();
            break;
    }
}

}  // namespace

class PasswordDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void filePassword_data();
    void filePassword();
    void stateShown_data();
    void stateShown();
    void setPassword_data();
    void setPassword();
    void refused_data();
    void refused();
    void enterPressesNothing_data();
    void enterPressesNothing();
};

// An empty optional stands for a cancelled dialog and differs from an optional holding "", which
// is what Ok gives for an entry left empty.
void PasswordDialogsTest::filePassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leave");
    QTest::addColumn<std::optional<std::string>>("answer");
    QTest::addColumn<QString>("echo");
    QTest::newRow("ok") << u"titok"_s << int(Leave::Ok) << std::optional<std::string>("titok")
                        << u"*****"_s;
    // The echo counts characters, not bytes: "jelszó" shows six stars though it takes seven bytes
    // in UTF-8.
    QTest::newRow("ok with accents")
        << u"jelszó"_s << int(Leave::Ok) << std::optional<std::string>("jelszó") << u"******"_s;
    QTest::newRow("ok, left empty")
        << QString() << int(Leave::Ok) << std::optional<std::string>("") << QString();
    // Ten letters are typed; the edit box keeps the first eight, so both the answer and the echo
    // stop there.
    QTest::newRow("eight characters at most")
        << u"abcdefghij"_s << int(Leave::Ok) << std::optional<std::string>("abcdefgh")
        << u"********"_s;
    QTest::newRow("Mégse") << u"titok"_s << int(Leave::CancelButton) << std::optional<std::string>()
                           << u"*****"_s;
    QTest::newRow("Esc") << u"titok"_s << int(Leave::Escape) << std::optional<std::string>()
                         << u"*****"_s;
    QTest::newRow("window closed")
        << u"titok"_s << int(Leave::CloseWindow) << std::optional<std::string>() << u"*****"_s;
}

void PasswordDialogsTest::filePassword() {
    QFETCH(QString, typed);
    QFETCH(int, leave);
    QFETCH(std::optional<std::string>, answer);
    QFETCH(QString, echo);
    ModalAnswer<TForm5> prompt([&](TForm5* dialog) {
        QLineEdit* edit = Edit(dialog, "Edit1");
        // Looks at the untouched dialog first: the entry must start empty and have the focus, so
        // that one can type straight away.
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(dialog->focusWidget(), edit);
        Type(edit, typed);
        QCOMPARE(edit->displayText(), echo);
        LeaveDialog(dialog, static_cast<Leave>(leave));
    });
    // Returns once the lambda above has left the dialog, so the answer can be compared right after
    // it.
    const std::optional<std::string> given = AskFilePassword(nullptr);
    QVERIFY(prompt.answered());
    QCOMPARE(given, answer);
}

void PasswordDialogsTest::stateShown_data() {
    QTest::addColumn<bool>("passwordSet");
    QTest::addColumn<QString>("text");
    QTest::newRow("protected") << true << u"Jelenlegi állapot: Van jelszó"_s;
    QTest::newRow("not protected") << false << u"Jelenlegi állapot: Nincs jelszó"_s;
}

// The dialog is never shown; its label must have the right text as soon as the constructor is
// done.
void PasswordDialogsTest::stateShown() {
    QFETCH(bool, passwordSet);
    QFETCH(QString, text);
    FileState state;
    state.PasswordSet = passwordSet;
    test::RecordingPrompts prompts;
    TForm6 dialog(state, prompts);
    QCOMPARE(dialog.findChild<QLabel*>(u"Label1"_s)->text(), text);
}

void PasswordDialogsTest::setPassword_data() {
    QTest::addColumn<bool>("wasSet");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<int>("leave");
    QTest::addColumn<bool>("passwordSet");
    QTest::addColumn<std::string>("password");

    QTest::newRow("two equal entries")
        << false << u"Titok"_s << u"Titok"_s << int(Leave::Ok) << true << std::string("Titok");
    // Eight characters, three of them accented, make 11 bytes in UTF-8. The row would fail if the
    // limit counted bytes.
    QTest::newRow("accents and eight characters")
        << false << u"árvíztűr"_s << u"árvíztűr"_s << int(Leave::Ok) << true
        << std::string("árvíztűr");
    // The two entries differ as typed, nine digits against eight. They match, and are accepted,
    // only because the first is cut to 12345678.
    QTest::newRow("longer entries are cut at eight")
        << true << u"123456789"_s << u"12345678"_s << int(Leave::Ok) << true
        << std::string("12345678");
    // "Nincs jelszó" turns protection off and keeps the old text, unused.
    QTest::newRow("Nincs jelszó") << true << u"Titok"_s << u"Titok"_s << int(Leave::NoPassword)
                                  << false << std::string("régi");
    QTest::newRow("Mégse") << true << u"Titok"_s << u"Titok"_s << int(Leave::CancelButton) << true
                           << std::string("régi");
    QTest::newRow("Esc") << false << u"Titok"_s << u"Titok"_s << int(Leave::Escape) << false
                         << std::string("régi");
}

void PasswordDialogsTest::setPassword() {
    QFETCH(bool, wasSet);
    QFETCH(QString, entry);
    QFETCH(QString, repeated);
    QFETCH(int, leave);
    QFETCH(bool, passwordSet);
    QFETCH(std::string, password);
    FileState state;
    state.PasswordSet = wasSet;
    // A known old password makes an unwanted change visible in the rows that expect it to be kept.
    state.Password = "régi";
    QStringList messages;
    test::RecordingPrompts prompts;
    prompts.onMessage = [&](const QString& text) { messages.append(text); };
    bool closed = false;
    ModalAnswer<TForm6> answer([&](TForm6* dialog) {
        Type(Edit(dialog, "Edit1"), entry);
        Type(Edit(dialog, "Edit2"), repeated);
        // Expects one star per character typed, eight at most: five for "Titok".
        QCOMPARE(Edit(dialog, "Edit2")->displayText(), QString(repeated.size(), u'*').left(8));
        LeaveDialog(dialog, static_cast<Leave>(leave));
        closed = !dialog->isVisible();
    });
    Jelsz1Click(nullptr, state, prompts);
    QVERIFY(answer.answered());
    QVERIFY(closed);
    // An accepted or cancelled entry must not bring up any message.
    QVERIFY(messages.isEmpty());
    QCOMPARE(state.PasswordSet, passwordSet);
    QCOMPARE(state.Password, password);
}

// Two empty entries are equal yet still refused, and the comparison is exact, so "Titok" and
// "titok" do not match.
void PasswordDialogsTest::refused_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("repeated");
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("first empty") << QString() << u"titok"_s;
    QTest::newRow("unequal") << u"titok"_s << u"titko"_s;
    QTest::newRow("letter case differs") << u"Titok"_s << u"titok"_s;
}

// A refusal keeps the dialog open with both entries emptied and the focus on
// the first; the state stays as it was.
void PasswordDialogsTest::refused() {
    QFETCH(QString, entry);
    QFETCH(QString, repeated);
    FileState state;
    state.Password = "régi";
    QStringList messages;
    test::RecordingPrompts prompts;
    prompts.onMessage = [&](const QString& text) { messages.append(text); };
    ModalAnswer<TForm6> answer([&](TForm6* dialog) {
        QLineEdit* first = Edit(dialog, "Edit1");
        QLineEdit* second = Edit(dialog, "Edit2");
        Type(first, entry);
        Type(second, repeated);
        // Moves the focus off the first entry, so that finding it there later shows the refusal
        // put it back.
        second->setFocus();
        QTest::mouseClick(Button(dialog, "Button1"), Qt::LeftButton);
        // Compares the whole list, so a second message would fail as well as a missing one.
        QCOMPARE(messages, QStringList{u"Két azonos jelszó megadása szükséges!"_s});
        QVERIFY(dialog->isVisible());
        QVERIFY(first->text().isEmpty());
        QVERIFY(second->text().isEmpty());
        // Focus may change only after further events, so this check repeats until it holds or
        // times out.
        QTRY_COMPARE(dialog->focusWidget(), first);
        QCOMPARE(state.PasswordSet, false);
        QCOMPARE(state.Password, "régi");
        // Leaves through "Mégse", so the command can return; the state is then checked once more,
        // as cancelling must not store anything either.
        QTest::mouseClick(Button(dialog, "Button3"), Qt::LeftButton);
    });
    Jelsz1Click(nullptr, state, prompts);
    QVERIFY(answer.answered());
    QCOMPARE(state.PasswordSet, false);
    QCOMPARE(state.Password, "régi");
}

void PasswordDialogsTest::enterPressesNothing_data() {
    QTest::addColumn<bool>("settingDialog");
    QTest::newRow("password of a file") << false;
    QTest::newRow("password setting") << true;
}

// Opens the dialogs with show(), which does not block, so the keys can be sent from here without a
// ModalAnswer.
void PasswordDialogsTest::enterPressesNothing() {
    QFETCH(bool, settingDialog);
    FileState state;
    test::RecordingPrompts prompts;
    std::unique_ptr<QDialog> dialog;
    if (settingDialog) {
        dialog = std::make_unique<TForm6>(state, prompts);
    } else {
        dialog = std::make_unique<TForm5>();
    }
    dialog->show();
    // The keys are sent once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QLineEdit* edit = Edit(dialog.get(), "Edit1");
    Type(edit, u"titok"_s);
    // Return and the keypad's Enter are separate key codes in Qt, so both are tried.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    QVERIFY(dialog->isVisible());
    // A result of 0 is also what a rejected dialog has, so it rules out acceptance, while the
    // visibility check above rules out any closing.
    QCOMPARE(dialog->result(), 0);
    QCOMPARE(state.PasswordSet, false);
}

QTEST_MAIN(PasswordDialogsTest)
#include "PasswordDialogsTest.moc"
