// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keys beyond its menu's: the find bar, F10 for the menu
// bar, and Delete, which empties a cell.

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenuBar>

#include "app/FindBar.h"
#include "app/MainWindow.h"
#include "app/RegisterModel.h"
#include "app/StringGrid.h"
#include "app/WindowGrid.h"
#include "dialogs/Utf8Text.h"
#include "register/CellCheck.h"

namespace valdorinka {

void TForm1::BuildFindBarAndKeys(QBoxLayout& layout) {
    m_findBar = new FindBar(m_client.get());
    layout.addWidget(m_findBar);
    m_findBar->OnFind = [this](const QString& text, FindFrom from) { return FindText(text, from); };
    m_findBar->OnClose = [this] { m_stringGrid1->setFocus(Qt::OtherFocusReason); };

    // Keys of the window, not of the menu: they work from the grid, its
    // editor and the bar alike.
    const auto addKey = [this](const char* name, QKeySequence key, auto run) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
    };
    addKey("FindKey", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { m_findBar->Open(); });
    addKey("FindNextKey", QKeySequence(Qt::Key_F3),
           [this] { m_findBar->FindAgain(FindFrom::Next); });
    addKey("FindPreviousKey", QKeySequence(Qt::SHIFT | Qt::Key_F3),
           [this] { m_findBar->FindAgain(FindFrom::Previous); });
    // F10 opens the first menu of the bar, as Alt and its letter would.
    addKey("MenuBarKey", QKeySequence(Qt::Key_F10), [this] {
        if (!menuBar()->actions().isEmpty()) {
            menuBar()->setActiveAction(menuBar()->actions().first());
        }
    });
}

std::optional<QString> TForm1::FindText(const QString& text, FindFrom from) {
    // Text typed into a cell is handed back and checked first, as a move to
    // another cell by the user would: the search reads the register as shown.
    if (m_stringGrid1->EditorMode()) {
        m_grid->SetCursor(m_grid->Cursor());
    }
    if (m_cellEditor.CellEdited) {
        ValidateEditedCell();
    }
    const std::optional<CellPos> found =
        FindCell(*m_grid, text.toStdString(), m_grid->Cursor(), from, m_model->ShownColumns() - 1);
    if (!found) {
        return std::nullopt;
    }
    // The cell is chosen: editing is on again, as after a click on it.
    m_grid->SetCursor(*found);
    m_stringGrid1->SetEditingEnabled(true);
    return QStringLiteral("%1. sor, %2")
        .arg(found->row + 1)
        .arg(FromUtf8(ColumnTitle(found->column)));
}

void TForm1::EmptyCurrentCell() {
    const CellPos cell = m_grid->Cursor();
    const bool typed = (cell.column >= FirstDataColumn && cell.column <= ColStart) ||
                       (cell.column >= FirstDetailColumn && cell.column <= LastDetailColumn);
    if (!typed || m_stringGrid1->EditorMode()) {
        return;
    }
    // Text typed elsewhere and not yet checked is a step of its own first.
    if (m_cellEditor.CellEdited) {
        ValidateEditedCell();
    }
    if (m_register.Cell(cell.column, cell.row).empty()) {
        return;
    }
    // As if the user had typed the cell empty: the same check, the same step.
    m_grid->SetCell(cell.column, cell.row, std::string());
    m_cellEditor.CellEdited = true;
    m_cellEditor.EditedCol = static_cast<std::uint16_t>(cell.column);
    m_cellEditor.EditedRow = static_cast<std::uint16_t>(cell.row);
    ValidateEditedCell();
}

}  // namespace valdorinka
