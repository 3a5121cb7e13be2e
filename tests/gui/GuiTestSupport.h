// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the GUI tests share: prompts that answer at once and keep what they
// were asked, a main window on a temporary settings file, the window's state
// read and set through its test seam, typing into
// whatever has the keyboard focus, as a user's keys would reach it, and data
// files made by the core for the window to open.

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RegisterFixtures.h"
#include "app/MainWindow.h"
#include "app/RegisterModel.h"
#include "app/StringGrid.h"
#include "app/WindowGrid.h"
#include "datafile/DataFile.h"
#include "register/RegisterGrid.h"
#include "tests/dialogs/RecordingPrompts.h"

namespace valdorinka {

// How QCOMPARE shows a cell.
inline char* toString(const CellPos& cell) {
    return qstrdup(QStringLiteral("(column %1, row %2)").arg(cell.column).arg(cell.row).toUtf8());
}

// The window's state, which only the tests reach.
struct TForm1TestAccess {
    static FileState& Files(TForm1& form) { return form.m_files; }
    static Settings& UserSettings(TForm1& form) { return form.m_settings; }
    static CellEditorState& CellEditor(TForm1& form) { return form.m_cellEditor; }
    static bool EnterPressed(const TForm1& form) { return form.m_enterPressed; }
    static std::string& PayoutDateFilter(TForm1& form) { return form.m_payoutDateFilter; }
    // The register as the core operations see it.
    static Grid& CoreGrid(TForm1& form) { return *form.m_grid; }
    static const History& UndoHistory(const TForm1& form) { return form.m_history; }
    static void FlushUnsavedWork(TForm1& form) {
        if (form.m_unsaved) {
            form.m_unsaved->Flush();
        }
    }
};

}  // namespace valdorinka

namespace valdorinka::test {

// CurrentFileName, Password, PasswordSet.
inline FileState& Files(TForm1& form) {
    return TForm1TestAccess::Files(form);
}
inline Settings& UserSettings(TForm1& form) {
    return TForm1TestAccess::UserSettings(form);
}
inline CellEditorState& CellEditor(TForm1& form) {
    return TForm1TestAccess::CellEditor(form);
}
inline bool EnterPressed(const TForm1& form) {
    return TForm1TestAccess::EnterPressed(form);
}
inline std::string& PayoutDateFilter(TForm1& form) {
    return TForm1TestAccess::PayoutDateFilter(form);
}
inline Grid& CoreGrid(TForm1& form) {
    return TForm1TestAccess::CoreGrid(form);
}
// The register's steps since the last open, new register or import.
inline const History& UndoHistory(const TForm1& form) {
    return TForm1TestAccess::UndoHistory(form);
}

// Waits until the window's record of unsaved work has done what was asked.
inline void FlushUnsavedWork(TForm1& form) {
    TForm1TestAccess::FlushUnsavedWork(form);
}

// The window's menu item `name`; nullptr when there is none.
inline QAction* Item(TForm1& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

// A menu item's caption as specified: its text without the "&" before its
// access key.
inline QString Caption(const QAction* action) {
    return action->text().remove(QLatin1Char('&'));
}

// Triggers the window's menu item `name` as a click would; false when there is
// none or it is disabled.
inline bool Trigger(TForm1& form, const char* name) {
    QAction* action = Item(form, name);
    if (!action || !action->isEnabled()) {
        return false;
    }
    action->trigger();
    return true;
}

inline std::filesystem::path ToPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// A shown and active main window whose prompts are recorded; the settings
// file is by default a missing file in a temporary folder, so the defaults
// hold; "Mai hozam" counts `today` when one is given; `adjust` sets further
// options.
class WindowFixture {
  public:
    explicit WindowFixture(std::filesystem::path settingsPath = {},
                           std::function<DayNumber()> today = {},
                           const std::function<void(TForm1Options&)>& adjust = {}) {
        auto prompts = std::make_unique<RecordingPrompts>();
        prompts_ = prompts.get();
        TForm1Options options;
        options.prompts = std::move(prompts);
        options.settingsPath = settingsPath.empty()
                                   ? ToPath(folder_.filePath(QStringLiteral("valdorinka.ini")))
                                   : std::move(settingsPath);
        options.today = std::move(today);
        if (adjust) {
            adjust(options);
        }
        form_ = std::make_unique<TForm1>(std::move(options));
        form_->show();
        form_->activateWindow();
        ready_ = QTest::qWaitForWindowActive(form_.get());
    }

    bool Ready() const { return ready_; }
    TForm1& Form() { return *form_; }
    // Destroys the window (as the program's end would), keeping the folder.
    void CloseWindow() {
        form_->close();
        form_.reset();
    }
    TStringGrid& Grid1() { return *form_->StringGrid1(); }
    RecordingPrompts& Prompts() { return *prompts_; }
    // A file in the test's own temporary folder.
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

    std::string Cell(int column, int row) const { return form_->Model()->CellText(column, row); }
    void SetCell(int column, int row, const std::string& text) {
        form_->Model()->SetCellText(column, row, text);
    }
    QString CellQ(int column, int row) const { return QString::fromStdString(Cell(column, row)); }
    CellPos Current() const { return form_->StringGrid1()->Current(); }

    // A holding in the typed columns of `row`, in the normalised formats.
    void PutHolding(int row, const std::string& name, const std::string& faceValue,
                    const std::string& interest, const std::string& months,
                    const std::string& start) {
        SetCell(1, row, name);
        SetCell(2, row, faceValue);
        SetCell(3, row, interest);
        SetCell(4, row, months);
        SetCell(5, row, start);
    }

    // One key to the widget with the focus (the grid, or its open editor).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Each character to the widget that has the focus at that moment.
    void Type(const QString& text) {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            if (c.unicode() < 128) {
                QTest::keyClick(target, static_cast<char>(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, target,
                                    static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
            }
        }
    }
    // A press of the left button on a cell, on the grid itself (also where
    // the open editor lies over the cell, as on the cell's grid line).
    void Press(int column, int row) {
        TStringGrid& grid = Grid1();
        const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    }
    void Release(int column, int row) {
        TStringGrid& grid = Grid1();
        const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    }
    void Click(int column, int row) {
        Press(column, row);
        Release(column, row);
    }
    // Moves the cursor the way the program does (no click, no check).
    void PlaceCursor(int column, int row) { Grid1().SetCurrent({column, row}); }

  private:
    QTemporaryDir folder_;
    RecordingPrompts* prompts_ = nullptr;
    std::unique_ptr<TForm1> form_;
    bool ready_ = false;
};

inline const std::string kNbsp = "\xC2\xA0";

// The lines of the secondary window's list `name`, the texts of each line's
// cells joined by "|".
inline QStringList ListedLines(const QWidget* window, const char* name) {
    QStringList out;
    const auto* list = window->findChild<QTableWidget*>(QString::fromLatin1(name));
    if (list == nullptr) {
        return {QStringLiteral("(no list %1)").arg(QString::fromLatin1(name))};
    }
    for (int row = 0; row < list->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column) {
            cells << list->item(row, column)->text();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The typed columns of one holding, in the normalised formats.
using Holding = valdorinka::testing::Holding;

// Three holdings of 2023 and 2024: Alfa matures on 2025.01.15, Béta on
// 2024.09.01, Gamma on 2025.05.10.
inline const std::vector<Holding> kThreeHoldings = {
    {"Alfa", "1" + kNbsp + "000" + kNbsp + "000", "5,25", "12", "2024.01.15"},
    {"Béta", "250" + kNbsp + "000", "3,00", "6", "2024.03.01"},
    {"Gamma", "300" + kNbsp + "000", "4,00", "24", "2023.05.10"},
};

// Alfa and Béta, the first two of kThreeHoldings.
inline const std::vector<Holding> kTwoHoldings(kThreeHoldings.begin(), kThreeHoldings.begin() + 2);

// A file of a data file's header length whose magic differs in its last
// letter: no data file of this program.
inline const QByteArray kOtherMagic = QByteArray("VALDORINKB").append(31, '\0');

// A data file written by the core: the holdings in rows 0, 1, ...; protected
// when a password is given. False when the core refused to write it.
inline bool WriteDataFile(const QString& file, const std::vector<Holding>& holdings,
                          const std::optional<std::string>& password = std::nullopt) {
    RegisterGrid grid;
    valdorinka::testing::PutHoldings(grid, holdings);
    FileState state;
    state.CurrentFileName = ToPath(file);
    state.PasswordSet = password.has_value();
    state.Password = password.value_or(std::string());
    try {
        return SaveDataFile(state, grid, false, 2024) == SaveOutcome::Saved;
    } catch (...) {
        return false;
    }
}

inline std::vector<char> ReadBytes(const QString& file) {
    std::ifstream in(ToPath(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The error report of an export or a PDF refused over a file of ours: the
// report is the only one shown.
inline std::vector<QString> OwnFileReport(const QString& file) {
    return {QStringLiteral("A(z) ") + file +
            QStringLiteral(" a program saját fájlja, exporttal nem írható felül.")};
}

inline void WriteBytes(const QString& file, const std::vector<char>& bytes) {
    std::ofstream out(ToPath(file), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const QString& file, const QByteArray& bytes) {
    WriteBytes(file, std::vector<char>(bytes.begin(), bytes.end()));
}

// Writes `reg.dat` in the window's folder with `holdings` (protected when a
// password is given) and queues its name, and the password, for the prompts
// of the next "Megnyitás..."; false when the core refused to write it.
inline bool QueueDataFile(WindowFixture& window, const std::vector<Holding>& holdings,
                          const std::optional<std::string>& password = std::nullopt) {
    const QString file = window.FilePath(QStringLiteral("reg.dat"));
    if (!WriteDataFile(file, holdings, password)) {
        return false;
    }
    window.Prompts().openFileNames.push_back(file);
    if (password) {
        window.Prompts().passwords.push_back(password);
    }
    return true;
}

// The same, then "Megnyitás..." opens it; false when the file was not written
// or the item is disabled.
inline bool OpenDataFile(WindowFixture& window, const std::vector<Holding>& holdings,
                         const std::optional<std::string>& password = std::nullopt) {
    return QueueDataFile(window, holdings, password) && Trigger(window.Form(), "Megnyits1");
}

// What the window shows of the current file and its protection: the caption,
// whether Save is enabled, the file's name, and the password state.
inline QString FileSeen(TForm1& form) {
    return QStringLiteral("%1|%2|%3|%4")
        .arg(form.windowTitle())
        .arg(Item(form, "Ments1")->isEnabled() ? "Save" : "no Save")
        .arg(QString::fromStdString(Files(form).CurrentFileName.filename().string()))
        .arg(Files(form).PasswordSet ? "protected" : "open");
}

// The names of the holdings that a data file holds, read by the core; the
// password answers the prompt of a protected file. nullopt when refused.
inline std::optional<std::vector<std::string>> NamesInFile(
    const QString& file, const std::optional<std::string>& password = std::nullopt) {
    RegisterGrid grid;
    FileState state;
    if (ReadDataFile(
            ToPath(file), state, grid, [password] { return password; }, 0, 2024) ==
        OpenOutcome::Refused) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (int row = 0; row < RowCount && !grid.Cell(ColName, row).empty(); ++row) {
        names.push_back(grid.Cell(ColName, row));
    }
    return names;
}

}  // namespace valdorinka::test
