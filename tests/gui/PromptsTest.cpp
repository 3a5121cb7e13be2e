// The real dialogs behind the main window's prompts: the open and save file
// dialogs, the colour dialog, the input box and the password prompt, each
// found as the active modal widget and answered as a user would.

#include <QAbstractFileIconProvider>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "GuiTestSupport.h"
#include "dialogs/PasswordEntryDialog.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// Types a name into the dialog's file name field and presses Enter.
void TypeFileName(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class PromptsTest : public QObject {
    Q_OBJECT

  private slots:
    void fileDialogs_data();
    void fileDialogs();
    void fileDialogsKeepTheFolder();
    void colorDialog_data();
    void colorDialog();
    void inputBox_data();
    void inputBox();
    void passwordPrompt_data();
    void passwordPrompt();
};

void PromptsTest::fileDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("file");  // chosen; null: cancelled
    QTest::addColumn<bool>("exists");
    QTest::newRow("open an existing file") << false << "a.dat" << true;
    QTest::newRow("open a name with no file") << false << "none.dat" << false;
    QTest::newRow("open cancelled") << false << QString() << false;
    QTest::newRow("save over an existing file, no question") << true << "a.txt" << true;
    QTest::newRow("save a new name as typed") << true << "report" << false;
    QTest::newRow("save cancelled") << true << QString() << false;
}

void PromptsTest::fileDialogs() {
    QFETCH(bool, save);
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QTemporaryDir folder;
    const QString path = file.isNull() ? QString() : folder.filePath(file);
    if (exists) {
        WriteBytes(path, {'x'});
    }
    // A file whose contents would name its type: the dialog must not read it,
    // since reading a file in /proc or a device can block the window for good.
    const QString unread = folder.filePath(QStringLiteral("unread"));
    WriteBytes(unread, {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'});
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);

    struct Seen {
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
        QStringList filters;
        QString filter;
        bool confirmsOverwrite = true;
        QString suffix;
        QStringList preselected;
        QString typeOfAFile;
    } seen;
    ModalAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
        seen = {dialog->acceptMode(),
                dialog->fileMode(),
                dialog->nameFilters(),
                dialog->selectedNameFilter(),
                !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                dialog->defaultSuffix(),
                dialog->selectedFiles(),
                dialog->iconProvider() ? dialog->iconProvider()->type(QFileInfo(unread))
                                       : QStringLiteral("(no provider)")};
        if (path.isNull()) {
            dialog->reject();
            return;
        }
        TypeFileName(dialog, path);
        QVERIFY(!dialog->isVisible());  // no question about an existing file
    });
    const std::optional<QString> chosen =
        save ? prompts.AskSaveFileName() : prompts.AskOpenFileName();
    QVERIFY(answer.answered());
    QCOMPARE(chosen, path.isNull() ? std::nullopt : std::optional(path));
    QCOMPARE(seen.mode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
    QCOMPARE(seen.filters, save ? QStringList{"Data files (*.dat)"}
                                : QStringList({"Dat fájlok (*.dat)", "Minden fájl (*)"}));
    QCOMPARE(seen.filter, seen.filters.first());
    QVERIFY(!seen.confirmsOverwrite || !save);
    QCOMPARE(seen.suffix, QString());
    QCOMPARE(seen.typeOfAFile, QStringLiteral("Fájl"));
    // The file name starts empty: the dialog offers only its folder.
    QVERIFY(seen.preselected.size() <= 1);
    QVERIFY(seen.preselected.isEmpty() || QFileInfo(seen.preselected.first()).isDir());
}

void PromptsTest::fileDialogsKeepTheFolder() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("registers")));
    const QString inside = folder.filePath(QStringLiteral("registers/a.dat"));
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QString secondFolder;
    {
        ModalAnswer<QFileDialog> first([&](QFileDialog* dialog) { TypeFileName(dialog, inside); });
        QCOMPARE(prompts.AskSaveFileName(), std::optional(inside));
    }
    ModalAnswer<QFileDialog> second([&](QFileDialog* dialog) {
        secondFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    QCOMPARE(prompts.AskOpenFileName(), std::nullopt);
    QCOMPARE(secondFolder, QFileInfo(inside).absolutePath());
}

void PromptsTest::colorDialog_data() {
    QTest::addColumn<QColor>("chosen");  // invalid: cancelled
    QTest::newRow("confirmed") << QColor(200, 10, 20);
    QTest::newRow("cancelled") << QColor();
}

void PromptsTest::colorDialog() {
    QFETCH(QColor, chosen);
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QColor offered;
    ModalAnswer<QColorDialog> answer([&](QColorDialog* dialog) {
        offered = dialog->currentColor();
        if (!chosen.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(chosen);
        dialog->accept();
    });
    const std::optional<QColor> result = prompts.AskColor(QColor(1, 2, 3));
    QVERIFY(answer.answered());
    QCOMPARE(offered, QColor(1, 2, 3));
    QCOMPARE(result, chosen.isValid() ? std::optional(chosen) : std::nullopt);
}

void PromptsTest::inputBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<std::optional<QString>>("result");
    QTest::newRow("typing replaces the selected text")
        << "15" << false << std::optional<QString>("15");
    QTest::newRow("Esc cancels") << "15" << true << std::optional<QString>();
}

void PromptsTest::inputBox() {
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    QFETCH(std::optional<QString>, result);
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QStringList seen;
    ModalAnswer<QInputDialog> answer([&](QInputDialog* dialog) {
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        QVERIFY(edit);
        QTRY_VERIFY(edit->hasFocus());
        seen << dialog->windowTitle() << dialog->labelText() << edit->text()
             << edit->selectedText();
        for (QPushButton* button :
             dialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
            seen << button->text();
        }
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, escape ? Qt::Key_Escape : Qt::Key_Return);
    });
    QCOMPARE(prompts.AskText(QStringLiteral("Kamatadó"), QStringLiteral("Mértéke (%):"),
                             QStringLiteral("10")),
             result);
    QVERIFY(answer.answered());
    QCOMPARE(seen, QStringList({"Kamatadó", "Mértéke (%):", "10", "10", "OK", "Cancel"}));
}

void PromptsTest::passwordPrompt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::optional<std::string>>("result");
    QTest::newRow("Ok") << "Button1" << std::optional<std::string>("titok");
    QTest::newRow("Mégse") << "Button2" << std::optional<std::string>();
}

// "Jelszóval védett fájl" over the window; the reader gets what was typed.
void PromptsTest::passwordPrompt() {
    QFETCH(QString, button);
    QFETCH(std::optional<std::string>, result);
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QWidget* owner = nullptr;
    ModalAnswer<TForm5> answer([&](TForm5* dialog) {
        owner = dialog->parentWidget();
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("Edit1")), "titok");
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    QCOMPARE(prompts.AskPassword(), result);
    QVERIFY(answer.answered());
    QCOMPARE(owner, &parent);
}

QTEST_MAIN(PromptsTest)
#include "PromptsTest.moc"
