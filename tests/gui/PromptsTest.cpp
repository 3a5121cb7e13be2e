// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs behind the main window's prompts: the file dialogs, the
// print and page setup dialogs, the message boxes, the colour dialog, the
// input box and the password prompt, each found as the active modal widget
// and answered as a user would.

#include <QAbstractFileIconProvider>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <stdexcept>

#include "GuiTestSupport.h"
#include "app/Application.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordEntryDialog.h"
#include "tests/dialogs/ModalAnswer.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// Types a name into the dialog's file name field and presses Enter.
void TypeFileName(QFileDialog* dialog, const QString& name) {
    // The field is looked up by the object name that Qt's own widget dialog gives it. A native
    // system dialog has no such child, so the check fails there. A failed QVERIFY marks the test
    // as failed but returns only from this helper, not from its caller.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(name);
    // Return in the name field accepts the dialog within this call, so a caller may check right
    // afterwards that the dialog has closed. An absolute path typed here decides the folder as
    // well as the name.
    QTest::keyClick(edit, Qt::Key_Return);
}

// The name chosen in the file dialog `question`.
std::optional<QString> AskName(Prompts& prompts, const FileQuestion& question) {
    // Blocks until the dialog is closed, so the caller must set up its ModalAnswer first. The
    // index of the chosen filter is dropped here; tests that need it call AskFile themselves.
    const std::optional<FileChoice> chosen = prompts.AskFile(question);
    return chosen ? std::optional(chosen->name) : std::nullopt;
}

}  // namespace

// Each prompt runs a modal loop and returns only once its dialog is closed. A test therefore
// creates a ModalAnswer with a callback before it asks; the callback notes what the dialog shows
// and then answers it. The notes are kept in locals of the test, because they are compared after
// the prompt has returned. Checking answered() proves that the dialog really came up, which a
// cancelled result alone would not.
class PromptsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test recognises this slot by its name and runs it once before the first test. A slot
    // ending in _data is not a test itself: it fills the table of rows for the slot of the same
    // name without the ending.
    void initTestCase();
    void fileDialogs_data();
    void fileDialogs();
    void fileDialogsKeepTheFolder();
    void exportAndImportDialogs_data();
    void exportAndImportDialogs();
    void everyFileDialog_data();
    void everyFileDialog();
    void printAndPageSetupDialogs();
    void yesNoQuestion_data();
    void yesNoQuestion();
    void fileDialogsShowEveryDetail_data();
    void fileDialogsShowEveryDetail();
    void messageBoxesFitTheirCaption_data();
    void messageBoxesFitTheirCaption();
    void colorDialog_data();
    void colorDialog();
    void inputBox_data();
    void inputBox();
    void passwordPrompt_data();
    void passwordPrompt();
};

// As the program starts: Hungarian translations of Qt's dialogs, whose
// texts are longer than the English ones.
void PromptsTest::initTestCase() {
    // The application object already exists when this slot runs, since QTEST_MAIN constructs it
    // before it starts the tests.
    InitApplication(*qApp);
}

void PromptsTest::fileDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("file");  // chosen; null: cancelled
    QTest::addColumn<bool>("exists");
    QTest::newRow("open an existing file") << false << "a.dat" << true;
    QTest::newRow("open a name with no file") << false << "none.dat" << false;
    QTest::newRow("open cancelled") << false << QString() << false;
    QTest::newRow("save over an existing file, no question") << true << "a.txt" << true;
    // The name has no extension on purpose: the expected result is the typed path itself, so a
    // dialog that added .dat would fail this row.
    QTest::newRow("save a new name as typed") << true << "report" << false;
    QTest::newRow("save cancelled") << true << QString() << false;
}

void PromptsTest::fileDialogs() {
    QFETCH(bool, save);
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QTemporaryDir folder;
    // A null name stays a null path, and that one value marks the cancelled rows further down: the
    // callback rejects the dialog for it, and the expected result becomes nullopt. An empty but
    // non-null string would not count as cancelled.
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

    // What the callback reads from the dialog, kept for the checks after it has closed. The file
    // mode starts as ExistingFile, which the test does not expect, so a value that was not read
    // cannot pass for a right one.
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
        // The values are assigned by position, so their order must follow the order of the fields
        // in Seen. They are taken before the answer, while the folder and the filter are still
        // those the dialog opened with.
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
        AskName(prompts, save ? kSaveFileQuestion : kOpenFileQuestion);
    // Checked before the result, because the cancelled rows expect nullopt and would otherwise
    // pass even if no dialog had appeared.
    QVERIFY(answer.answered());
    QCOMPARE(chosen, path.isNull() ? std::nullopt : std::optional(path));
    QCOMPARE(seen.mode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
    // The data file's filters first, then the register file of our own.
    QCOMPARE(seen.filters,
             save ? QStringList({"Data files (*.dat)", "Valdorinka nyilvántartás (*.vny)"})
                  : QStringList({"Dat fájlok (*.dat)", "Minden fájl (*)",
                                 "Valdorinka nyilvántartás (*.vny)"}));
    QCOMPARE(seen.filter, seen.filters.first());
    // Binding for the save rows only: with save true the dialog must have its overwrite question
    // switched off, with save false the second operand is true whatever the option says.
    QVERIFY(!seen.confirmsOverwrite || !save);
    QCOMPARE(seen.suffix, QString());
    // The file begins with a PDF signature, so a provider that looked at the contents would have a
    // more specific name for it than the plain word for a file.
    QCOMPARE(seen.typeOfAFile, QStringLiteral("Fájl"));
    // The file name starts empty: the dialog offers only its folder.
    QVERIFY(seen.preselected.size() <= 1);
    // With no name typed, selectedFiles() may still return the current folder, so one entry is
    // accepted as long as it is a directory.
    QVERIFY(seen.preselected.isEmpty() || QFileInfo(seen.preselected.first()).isDir());
}

// The folder of an accepted name must carry over to the next dialog, even from a save question to
// an open question, both asked through the same WidgetPrompts.
void PromptsTest::fileDialogsKeepTheFolder() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("registers")));
    const QString inside = folder.filePath(QStringLiteral("registers/a.dat"));
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QString secondFolder;
    {
        // The inner block ends the life of the first ModalAnswer before the second one is created,
        // so each dialog has its own callback. The file a.dat is not created at any point: the
        // save question only returns its name.
        ModalAnswer<QFileDialog> first([&](QFileDialog* dialog) { TypeFileName(dialog, inside); });
        QCOMPARE(AskName(prompts, kSaveFileQuestion), std::optional(inside));
    }
    ModalAnswer<QFileDialog> second([&](QFileDialog* dialog) {
        secondFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    QCOMPARE(AskName(prompts, kOpenFileQuestion), std::nullopt);
    // For registers/a.dat the second dialog must stand in registers, not in the temporary folder
    // above it.
    QCOMPARE(secondFolder, QFileInfo(inside).absolutePath());
}

void PromptsTest::exportAndImportDialogs_data() {
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<int>("filter");  // the file type chosen; -1: cancelled
    QTest::newRow("export to a workbook") << true << 0;
    QTest::newRow("export to the plain CSV") << true << 2;
    QTest::newRow("export cancelled") << true << -1;
    QTest::newRow("import under every file") << false << 1;
    QTest::newRow("import cancelled") << false << -1;
}

// The chosen file type reaches the export as its form, the name as typed.
void PromptsTest::exportAndImportDialogs() {
    QFETCH(bool, exporting);
    QFETCH(int, filter);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("register"));
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QStringList filters;
    QString preselected;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString caption;
    ModalAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        // Read before the callback selects another filter, so the later check sees the dialog's
        // own preselection even in the row that chooses filter 2.
        preselected = dialog->selectedNameFilter();
        mode = dialog->acceptMode();
        if (filter < 0) {
            dialog->reject();
            return;
        }
        // The number in the row is an index into the filters just read from the dialog: for the
        // export, 2 selects "CSV programoknak (*.csv)". The value() call gives an empty string for
        // an index outside the list instead of failing an assertion.
        dialog->selectNameFilter(filters.value(filter));
        TypeFileName(dialog, path);
        QVERIFY(!dialog->isVisible());
    });
    if (exporting) {
        const std::optional<FileChoice> chosen = prompts.AskFile(kExportFileQuestion);
        QVERIFY(answer.answered());
        // Compared before the result is used: a filter of 0 or more must give a choice, and -1
        // must give none. The block below can then skip the cancelled row without hiding a lost
        // answer.
        QCOMPARE(chosen.has_value(), filter >= 0);
        if (chosen) {
            QCOMPARE(chosen->name, path);
            // The order of the export filters and the values of ExportForm have to agree, since
            // the row's number serves both as the index of the filter and as the value of the
            // form. Moving a filter in the list without its form would break this: row value 2
            // must come back as the form with value 2.
            QCOMPARE(ExportFormOfFilter(chosen->filter), static_cast<ExportForm>(filter));
        }
        QCOMPARE(filters, QStringList({"Excel munkafüzet (*.xlsx)", "CSV (*.csv)",
                                       "CSV programoknak (*.csv)"}));
    } else {
        // The import goes through AskName, so only the name is compared here and not the index of
        // the chosen filter.
        const std::optional<QString> chosen = AskName(prompts, kImportFileQuestion);
        QVERIFY(answer.answered());
        QCOMPARE(chosen, filter < 0 ? std::nullopt : std::optional(path));
        QCOMPARE(filters,
                 QStringList({"Munkafüzet (*.xlsx *.ods)", "CSV (*.csv)", "Minden fájl (*)"}));
    }
    QCOMPARE(mode, exporting ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(caption, exporting ? QStringLiteral("Exportálás") : QStringLiteral("Importálás"));
    QCOMPARE(preselected, filters.first());
}

void PromptsTest::everyFileDialog_data() {
    // The rows hold pointers to the questions, not copies, so a question must outlive the table.
    // The type here and the one in QFETCH must be the same, const included, or Qt Test stops at
    // the mismatch.
    QTest::addColumn<const FileQuestion*>("question");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");  // empty: the dialog's own
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("open") << &kOpenFileQuestion << "OpenDialog1" << QString() << false
                          << QStringList({"Dat fájlok (*.dat)", "Minden fájl (*)",
                                          "Valdorinka nyilvántartás (*.vny)"});
    QTest::newRow("save as") << &kSaveFileQuestion << "SaveDialog1" << QString() << true
                             << QStringList(
                                    {"Data files (*.dat)", "Valdorinka nyilvántartás (*.vny)"});
    QTest::newRow("export") << &kExportFileQuestion << "ExportDialog"
                            << "Exportálás" << true
                            << QStringList({"Excel munkafüzet (*.xlsx)", "CSV (*.csv)",
                                            "CSV programoknak (*.csv)"});
    QTest::newRow("import") << &kImportFileQuestion << "ImportDialog"
                            << "Importálás" << false
                            << QStringList(
                                   {"Munkafüzet (*.xlsx *.ods)", "CSV (*.csv)", "Minden fájl (*)"});
    QTest::newRow("pdf") << &kPdfFileQuestion << "PdfDialog"
                         << "Exportálás PDF-be" << true << QStringList({"PDF fájl (*.pdf)"});
    QTest::newRow("calendar") << &kCalendarFileQuestion << "CalendarDialog"
                              << "Exportálás naptárba" << true
                              << QStringList({"iCalendar (*.ics)"});
}

// Each dialog as the program asks it: its name, caption, mode and filters,
// the first filter preselected, the name typed coming back.
void PromptsTest::everyFileDialog() {
    QFETCH(const FileQuestion*, question);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QFETCH(bool, save);
    QFETCH(QStringList, filters);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lista"));
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QStringList seen;
    ModalAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
        // The positions matter to the checks after the prompt: 0 is the object name, 1 the caption
        // and 2 the preselected filter. Reading them with value() gives an empty string if the
        // callback did not run.
        seen << dialog->objectName() << dialog->windowTitle() << dialog->selectedNameFilter();
        QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(dialog->nameFilters(), filters);
        TypeFileName(dialog, path);
    });
    const std::optional<FileChoice> chosen = prompts.AskFile(*question);
    QVERIFY(answer.answered());
    QCOMPARE(seen.value(0), objectName);
    // Qt supplies a caption of its own when the question has none, and the rows with an empty
    // caption leave that text unchecked.
    if (!caption.isEmpty()) {
        QCOMPARE(seen.value(1), caption);
    }
    QCOMPARE(seen.value(2), filters.first());
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->name, path);
    // The filter comes back as an index counted from zero. The callback leaves the preselection
    // alone, so the first one is expected.
    QCOMPARE(chosen->filter, std::size_t{0});
}

// The print dialog offers the pages of the printout; both dialogs stand over
// the window that asks, and a cancel leaves the printer as it was.
void PromptsTest::printAndPageSetupDialogs() {
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QPrinter printer(QPrinter::HighResolution);
    // Landscape is not the usual default, so finding it again after the cancelled page setup shows
    // that the printer's layout was kept and not reset.
    printer.setPageOrientation(QPageLayout::Landscape);
    QWidget* printOwner = nullptr;
    int firstPage = 0;
    int lastPage = 0;
    ModalAnswer<QPrintDialog> print([&](QPrintDialog* dialog) {
        printOwner = dialog->parentWidget();
        firstPage = dialog->minPage();
        lastPage = dialog->maxPage();
        dialog->reject();
    });
    // The second argument is the number of pages in the printout: 7 must appear in the dialog as
    // the range 1 to 7. A rejected dialog makes the prompt return false.
    QVERIFY(!prompts.AskPrint(printer, 7));
    QVERIFY(print.answered());
    QCOMPARE(printOwner, &parent);
    QCOMPARE(firstPage, 1);
    QCOMPARE(lastPage, 7);

    QWidget* setupOwner = nullptr;
    ModalAnswer<QPageSetupDialog> setup([&](QPageSetupDialog* dialog) {
        setupOwner = dialog->parentWidget();
        dialog->reject();
    });
    QVERIFY(!prompts.AskPageSetup(printer));
    QVERIFY(setup.answered());
    QCOMPARE(setupOwner, &parent);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

void PromptsTest::yesNoQuestion_data() {
    QTest::addColumn<QString>("press");  // a button's text, or "Esc", or "Enter"
    QTest::addColumn<bool>("yes");
    QTest::newRow("Igen") << "Igen" << true;
    QTest::newRow("Nem") << "Nem" << false;
    QTest::newRow("Esc answers Nem") << "Esc" << false;
    QTest::newRow("Enter takes the default, Nem") << "Enter" << false;
}

void PromptsTest::yesNoQuestion() {
    QFETCH(QString, press);
    QFETCH(bool, yes);
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    QStringList seen;
    ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
        // Waits while events are processed until the box is on screen, so that the texts are read
        // and the keys sent to a box the user could see.
        QTRY_VERIFY(box->isVisible());
        seen << box->windowTitle() << box->text();
        for (QAbstractButton* button : box->buttons()) {
            seen << button->text();
        }
        if (press == QLatin1String("Esc")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (press == QLatin1String("Enter")) {
            // Return is sent to the box and not to a button, so the box itself picks the default
            // one. The expected false then shows that this default is Nem.
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            // The text must match exactly, so a button with a mnemonic sign in its caption would
            // not be found and nothing would be clicked.
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == press) {
                    button->click();
                }
            }
        }
    });
    QCOMPARE(prompts.AskYesNo(QStringLiteral("Kiüríti?")), yes);
    QVERIFY(answer.answered());
    QCOMPARE(seen, QStringList({"Valdorinka", "Kiüríti?", "Igen", "Nem"}));
}

void PromptsTest::fileDialogsShowEveryDetail_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// Each column of the detail view wide enough for its title and its texts,
// all of them within the view, and the dates and sizes in Hungarian.
void PromptsTest::fileDialogsShowEveryDetail() {
    QFETCH(bool, save);
    QTemporaryDir folder;
    const QString name = QStringLiteral("kötvények.dat");
    const QString file = folder.filePath(name);
    // The size is chosen for its fraction: 41472 / 1024 = 40.5, which must be shown with a decimal
    // comma as "40,50 KiB".
    WriteBytes(file, std::vector<char>(41472, 'x'));
    {
        // The time can be set only through an open file, and it is set after the contents are
        // written, since writing would change it again. The block closes the file before the
        // dialog lists it.
        QFile touched(file);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime(QDate(2024, 12, 23), QTime(14, 5)),
                                    QFileDevice::FileModificationTime));
    }
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("régi")));
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);

    QStringList texts;
    ModalAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
        QCOMPARE(dialog->locale(), QLocale(QLocale::Hungarian, QLocale::Hungary));
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(folder.path());
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        const QAbstractItemModel* model = view->model();
        // Finds a row by the text shown in the first column, directly under the folder the view
        // displays, and gives -1 if it is absent. The row is looked up anew each time because rows
        // can move while the list is filled and sorted.
        const auto rowOf = [&](const QString& shown) {
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                if (model->index(row, 0, view->rootIndex()).data().toString() == shown) {
                    return row;
                }
            }
            return -1;
        };
        // The file system model fills in the background, so right after the folder is set it may
        // have no rows. Both entries must be there before any row number is used.
        QTRY_VERIFY(rowOf(name) >= 0 && rowOf(QStringLiteral("régi")) >= 0);
        // Details of a file can arrive later than its name. Without this wait for the date in
        // column 3, the widths could be measured against empty cells.
        QTRY_VERIFY(!model->index(rowOf(name), 3, view->rootIndex()).data().toString().isEmpty());
        QHeaderView* header = view->header();
        QStyleOptionViewItem option;
        // Gives the option the font and style state of the view, on which the delegate's size hint
        // depends.
        option.initFrom(view);
        for (const int row : {rowOf(name), rowOf(QStringLiteral("régi"))}) {
            for (int column = 0; column < 4; ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                // The texts are collected row by row, four columns each: positions 0 to 3 belong
                // to the file and 4 to 7 to the folder.
                texts << index.data().toString();
                const int needed =
                    view->itemDelegateForIndex(index)->sizeHint(option, index).width();
                QVERIFY2(header->sectionSize(column) >= needed,
                         qPrintable(QStringLiteral("column %1: %2 < %3")
                                        .arg(column)
                                        .arg(header->sectionSize(column))
                                        .arg(needed)));
            }
        }
        for (int column = 0; column < 4; ++column) {
            QVERIFY(header->sectionSize(column) >= header->sectionSizeHint(column));
        }
        // The right edge of the last column must lie within the view: a column that starts at 400
        // and is 120 wide needs a viewport of at least 520. Wide columns alone would pass the
        // checks above even if they ran out of sight.
        QVERIFY2(header->sectionViewportPosition(3) + header->sectionSize(3) <=
                     view->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(header->sectionViewportPosition(3))
                                .arg(header->sectionSize(3))
                                .arg(view->viewport()->width())));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // The places beside the view are not cut either.
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        QVERIFY(places);
        // An empty list of places would make the loop below pass without measuring anything.
        QVERIFY(places->model()->rowCount() > 0);
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            const QModelIndex place = places->model()->index(row, 0);
            QVERIFY2(places->visualRect(place).left() + places->sizeHintForIndex(place).width() <=
                         places->viewport()->width(),
                     qPrintable(place.data().toString()));
        }
        dialog->reject();
    });
    QCOMPARE(AskName(prompts, save ? kSaveFileQuestion : kOpenFileQuestion), std::nullopt);
    QVERIFY(answer.answered());
    // Starts at 1 to skip the file's name, leaving its size, type and date.
    QCOMPARE(texts.mid(1, 3), QStringList({"40,50 KiB", "Fájl", "2024. 12. 23. 14:05"}));
    // Starts at 4, the folder's name, and its size is empty. The folder's date at position 7 is
    // left out because it is the moment the test created it.
    QCOMPARE(texts.mid(4, 3), QStringList({"régi", "", "Mappa"}));
}

void PromptsTest::messageBoxesFitTheirCaption_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("refusal") << false << QStringLiteral("Érvénytelen Dátum!");
    QTest::newRow("error report") << true << QStringLiteral("Hiba.");
}

// A window manager shows the whole caption only when the box is as wide as
// the caption and the title bar's buttons need.
void PromptsTest::messageBoxesFitTheirCaption() {
    QFETCH(bool, error);
    QFETCH(QString, text);
    QWidget parent;
    parent.show();
    WidgetPrompts prompts(&parent);
    int width = 0;
    QString caption;
    ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
        QTRY_VERIFY(box->isVisible());
        // The width is read while the box is shown and before the click closes it.
        width = box->width();
        caption = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    // The two kinds of box come from different calls, one given an exception and the other a text,
    // and both must meet the same width rule.
    if (error) {
        prompts.ShowError(std::runtime_error(text.toStdString()));
    } else {
        prompts.ShowMessage(text);
    }
    QVERIFY(answer.answered());
    QCOMPARE(caption, QStringLiteral("Valdorinka"));
    // Asks for the font that the application sets for this title bar class; Qt returns the general
    // application font if there is none.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // The caption, and four square buttons as tall as the caption's text.
    QVERIFY(CaptionWidth(caption) >= title.horizontalAdvance(caption) + 4 * title.height());
    QVERIFY2(width >= CaptionWidth(caption),
             qPrintable(QStringLiteral("%1 < %2").arg(width).arg(CaptionWidth(caption))));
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
        // Taken before the new colour is set, so it is the colour the caller passed in. That
        // colour differs from the confirmed one, so returning the initial colour unchanged would
        // not pass.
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
    // The field opens with 10 selected, so typing 15 must give 15; if the selection were lost, the
    // old digits would remain in the result.
    QTest::newRow("typing replaces the selected text")
        << "15" << false << std::optional<QString>("15");
    // The text is typed before Esc here too, so the row shows that a cancel discards it.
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
        // Key clicks stand for a user's typing only once the field has the focus, and the
        // selection read next is the one that typing will replace.
        QTRY_VERIFY(edit->hasFocus());
        // The text and the selected text are noted separately: both being 10 proves that the whole
        // initial value is selected.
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
    // The password is typed in this row as well, and the expected nullopt shows that the second
    // button gives it up instead of returning it or an empty string.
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
        // The callback types first and clicks second, since the click ends the dialog and the
        // prompt then returns.
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("Edit1")), "titok");
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    QCOMPARE(prompts.AskPassword(), result);
    QVERIFY(answer.answered());
    QCOMPARE(owner, &parent);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in a source file, and its generated code has to see that
// definition.
QTEST_MAIN(PromptsTest)
#include "PromptsTest.moc"
