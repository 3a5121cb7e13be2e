// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws the grid's cells from the model's roles and provides its one-line
// cell editor. What a cell shows (its text, colours and alignment) is the
// model's; when the editor opens and what it hands back is the grid's.

#include <QAbstractItemDelegate>
#include <QString>

namespace valdorinka {

class TStringGrid;

class CellDelegate : public QAbstractItemDelegate {
    Q_OBJECT

  public:
    explicit CellDelegate(TStringGrid& grid);

    // What a number too wide for its cell shows in its place.
    static inline const QString kTooWide = QStringLiteral("###");

    // The text that the cell of `index` shows at `option`'s rectangle and
    // font: its own, or kTooWide for a number (face value, interest, months,
    // yield, payout, tax) that does not fit whole with the cell's margins.
    static QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index);
    // The whole number of a cell that shows kTooWide; empty for any other.
    static QString ToolTip(const QStyleOptionViewItem& option, const QModelIndex& index);

    // The cell's background once, then its shown text: names 2 pixels from
    // the left edge, every other column ending 3 pixels before the right
    // edge, the text's top 1 pixel below the cell's and clipped to the cell
    // (a name or a detail that is too long is cut at the edge). The
    // row numbers are raised like a row of buttons; the current cell of a
    // grid with the focus has the dotted focus frame.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cell that shows kTooWide has its whole number as its tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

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
