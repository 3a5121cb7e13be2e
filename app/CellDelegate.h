// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws the grid's cells from the model's roles and provides its one-line
// cell editor. What a cell shows (its text, colours and alignment) is the
// model's; when the editor opens and what it hands back is the grid's.

#include <QAbstractItemDelegate>

namespace valdorinka {

class TStringGrid;

class CellDelegate : public QAbstractItemDelegate {
    Q_OBJECT

  public:
    explicit CellDelegate(TStringGrid& grid);

    // The cell's background once, then its text: names 2 pixels from the
    // left edge, every other column ending 3 pixels before the right edge,
    // the text's top 1 pixel below the cell's and clipped to the cell. The
    // row numbers are raised like a row of buttons; the current cell of a
    // grid with the focus has the dotted focus frame.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The editor hands its text to the cell on every change; nothing is
    // written when Qt asks at the end.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

  protected:
    // Key presses in the editor go to the grid first. Nothing else is
    // filtered: in particular losing the focus (to a message box) does not
    // close the editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TStringGrid& m_grid;
};

}  // namespace valdorinka
