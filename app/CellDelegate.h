#pragma once

// Draws the grid's cells and provides its one-line cell editor. All the
// decisions (what is drawn, when the editor opens, what it hands back) are
// the grid's; the delegate only carries them to Qt's item view.

#include <QAbstractItemDelegate>

namespace valdorinka {

class TStringGrid;

class CellDelegate : public QAbstractItemDelegate {
    Q_OBJECT

  public:
    explicit CellDelegate(TStringGrid& grid);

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
    TStringGrid& grid_;
};

}  // namespace valdorinka
