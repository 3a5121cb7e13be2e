#include "app/CellDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "app/StringGrid.h"

namespace valdorinka {

CellDelegate::CellDelegate(TStringGrid& grid) : QAbstractItemDelegate(&grid), grid_(grid) {}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    grid_.PaintCell(*painter, option, index);
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return option.rect.size();
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    return grid_.CreateInplaceEditor(parent, index);
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        grid_.LoadInplaceEditor(*lineEdit, index);
    }
}

void CellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

bool CellDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (auto* lineEdit = qobject_cast<QLineEdit*>(watched)) {
            return grid_.InplaceEditorKeyPress(*lineEdit, *static_cast<QKeyEvent*>(event));
        }
    }
    return false;
}

}  // namespace valdorinka
