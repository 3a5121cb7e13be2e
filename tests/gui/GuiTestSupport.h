#pragma once

// What the GUI tests share: prompts that answer at once and keep what they
// were asked, a main window on a temporary settings file, and typing into
// whatever has the keyboard focus, as a user's keys would reach it.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Prompts.h"
#include "app/RegisterModel.h"
#include "app/StringGrid.h"

namespace valdorinka {

// How QCOMPARE shows a cell.
inline char* toString(const CellPos& cell) {
    return qstrdup(QStringLiteral("(column %1, row %2)").arg(cell.column).arg(cell.row).toUtf8());
}

}  // namespace valdorinka

namespace valdorinka::test {

class RecordingPrompts : public Prompts {
  public:
    void ShowMessage(const QString& text) override {
        if (onMessage) {
            onMessage(text);
        }
        messages.push_back(text);
    }
    void ShowError(const QString& text) override { errors.push_back(text); }
    std::optional<std::string> AskPassword() override { return std::nullopt; }

    std::vector<QString> messages;
    std::vector<QString> errors;
    // Runs while a message is "on screen", before the prompt returns.
    std::function<void(const QString&)> onMessage;
};

// A shown and active main window whose prompts are recorded; the settings
// file is a missing file in a temporary folder, so the defaults hold.
class WindowFixture {
  public:
    WindowFixture() {
        auto prompts = std::make_unique<RecordingPrompts>();
        prompts_ = prompts.get();
        TForm1Options options;
        options.prompts = std::move(prompts);
        options.settingsPath = std::filesystem::path(
            QFile::encodeName(folder_.filePath(QStringLiteral("valdorinka.ini"))).toStdString());
        form_ = std::make_unique<TForm1>(std::move(options));
        form_->show();
        form_->activateWindow();
        ready_ = QTest::qWaitForWindowActive(form_.get());
    }

    bool Ready() const { return ready_; }
    TForm1& Form() { return *form_; }
    TStringGrid& Grid1() { return *form_->StringGrid1(); }
    RecordingPrompts& Prompts() { return *prompts_; }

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

}  // namespace valdorinka::test
