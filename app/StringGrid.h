// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The register's grid: one fixed column of row numbers, single-cell
// selection, and a one-line cell editor that opens on Enter, F2, a typed
// character or a press on the current cell. It raises the events that the
// main window handles, at the moments a string grid raises them:
// - OnKeyDown for every key pressed while the grid or its editor has the
//   focus, before either acts on it;
// - OnGetEditMask, then OnGetEditText whenever the editor is set up for the
//   current cell (and again when the program writes that cell while the editor
//   is open); a handler may switch editing off to keep the editor closed;
// - OnSetEditText after the editor's text has been written into its cell: on
//   every change made in the editor, and once more when the editor closes;
// - OnClick after every move of the current cell by the keyboard, after every
//   press on a cell of columns 1 to 8 while editing is on (also a press on the
//   open editor, which lies over the current cell), and on the release of such
//   a press while it is off.
// Its delegate paints each cell from the model's roles, in the colours that
// the grid gives the model. No cell is ever filled with the selection colour;
// the current cell shows the dotted focus frame.

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>

#include "dialogs/DialogLook.h"
#include "register/Grid.h"
#include "settings/Settings.h"

namespace valdorinka {

class CellDelegate;
class RegisterModel;

class TStringGrid : public QTableView {
    Q_OBJECT

  public:
    // A row's height and column 0's width, without the grid line.
    static constexpr int kRowHeight = kGridRowHeight;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    void SetRegisterModel(RegisterModel* model);
    RegisterModel* Model() const { return m_model; }

    std::function<void(int key)> OnKeyDown;
    std::function<void(int column, int row, QString& mask)> OnGetEditMask;
    std::function<void(int column, int row, QString& text)> OnGetEditText;
    std::function<void(int column, int row, const QString& text)> OnSetEditText;
    std::function<void()> OnClick;
    // The texts that the editor of a column offers in a list as it opens
    // (the kinds of a holding); none for a free text.
    std::function<QStringList(int column)> OnGetPickList;

    // The editing option: while it is off the editor does not open.
    bool EditingEnabled() const { return m_editing; }
    void SetEditingEnabled(bool on) { m_editing = on; }
    // The editor is open.
    bool EditorMode() const { return !m_editor.isNull(); }
    QLineEdit* InplaceEditor() const { return m_editor.data(); }

    CellPos Current() const;
    // A move by the program: an open editor hands its text back and closes,
    // the cell is scrolled into view; no OnClick.
    void SetCurrent(CellPos cell);
    int TopRow() const;
    void SetTopRow(int row);
    // Rows that fit wholly into the view; a page for Page Up and Page Down.
    int VisibleRowCount() const;

    // A column's width without its grid line.
    int ColWidth(int column) const;
    void SetColWidth(int column, int width);

    // The grid's colours: columns 1 to 8 and the editor. System colours are
    // looked up in the palette each time they are used, and again for the
    // model whenever the palette changes.
    void SetColors(Color background, Color font);
    QColor BackgroundColor() const;
    QColor FontColor() const;

    // For the delegate.
    QWidget* CreateInplaceEditor(QWidget* parent, const QModelIndex& index);
    void LoadInplaceEditor(QLineEdit& editor, const QModelIndex& index);
    bool InplaceEditorKeyPress(QLineEdit& editor, QKeyEvent& event);

  protected:
    bool event(QEvent* event) override;
    // A press on the open editor is a press on the current cell.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;

  private:
    enum class Caret { SelectAll, AtEnd };

    // Where a navigation key takes the current cell, and for a page key the
    // new top row; nullopt for any other key.
    struct Move {
        CellPos cell;
        std::optional<int> topRow;
    };
    std::optional<Move> NavigationMove(const QKeyEvent& event) const;

    void GridKeyPress(QKeyEvent& event);
    void MoveByKeyboard(const Move& move);
    // Sets up the editor on the current cell; false when editing is off or a
    // handler refused the edit.
    bool ShowEditor(Caret caret);
    // Hands the editor's text back to its cell and closes it.
    void HideEditor();
    void HandBack(int column, int row, const QString& text);
    void EditorTextEdited();
    // A left-button press on a cell of columns 1 to 8 (the open editor's
    // included): the editor hands back and closes, the cell becomes current,
    // or the editor reopens when it already was, then OnClick.
    void PressCell(const QModelIndex& index);
    void Click();
    // The viewport below the last row, and the model's cell colours.
    void ApplyColors();

    RegisterModel* m_model = nullptr;
    CellDelegate* m_delegate = nullptr;
    QPointer<QLineEdit> m_editor;
    QPersistentModelIndex m_editorIndex;
    Color m_backgroundColor = kSystemWindowColor;
    Color m_fontColor = kSystemWindowTextColor;
    bool m_editing = true;
    // A press with editing off moves the cell; its release is the click.
    bool m_selecting = false;
    // The editor's contents while it is being set up by ShowEditor.
    std::optional<std::pair<QString, QString>> m_pendingMaskAndText;
    // While the cell takes the editor's own text, the editor is not reloaded.
    bool m_handingBack = false;
    // While the editor is closing it is not reloaded either.
    bool m_closing = false;
    // The key that opened the editor is passed on to it without a second
    // OnKeyDown.
    bool m_forwardingKey = false;
};

}  // namespace valdorinka
