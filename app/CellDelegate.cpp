// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CellDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QToolTip>
#include <array>

#include "app/StringGrid.h"
#include "register/Register.h"

namespace valdorinka {

namespace {

// The space between a right-aligned text's end and the cell's right edge, and
// the least space before its start: a number that needs more than the cell
// leaves is not drawn.
constexpr int kRightMargin = 3;
constexpr int kLeftMargin = 1;

// Columns whose cells hold one number each: a part of one would read as
// another number, so they show all of it or none.
bool IsNumberColumn(int column) noexcept {
    return column == ColFaceValue || column == ColInterest || column == ColMonths ||
           column == ColYield || column == ColPayout || column == ColTax;
}

// `text` of a cell of `column`, or in place of a number that does not fit
// the cell's `width` in `font`, CellDelegate::kTooWide.
QString Shown(QString text, int column, const QFont& font, int width) {
    if (!text.isEmpty() && IsNumberColumn(column) &&
        QFontMetrics(font).horizontalAdvance(text) + kLeftMargin + kRightMargin > width) {
        text = CellDelegate::kTooWide;
    }
    return text;
}

}  // namespace

CellDelegate::CellDelegate(TStringGrid& grid) : QAbstractItemDelegate(&grid), m_grid(grid) {}

QString CellDelegate::ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) {
    return Shown(index.data(Qt::DisplayRole).toString(), index.column(), option.font,
                 option.rect.width());
}

QString CellDelegate::ToolTip(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    return ShownText(option, index) == text ? QString() : text;
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    std::array<QModelRoleData, 4> roles = {
        {QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::BackgroundRole),
         QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::TextAlignmentRole)}};
    index.multiData(roles);
    const QString text =
        Shown(roles[0].data().toString(), index.column(), option.font, option.rect.width());
    QColor background = roles[1].data().value<QColor>();
    QColor foreground = roles[2].data().value<QColor>();
    const auto alignment = roles[3].data().value<Qt::Alignment>();
    if (!background.isValid()) {
        background = option.palette.color(QPalette::Base);
    }
    if (!foreground.isValid()) {
        foreground = option.palette.color(QPalette::Text);
    }
    // The view's own palette, in the colour group that the widget is in.
    const QPalette& palette = option.widget != nullptr ? option.widget->palette() : option.palette;
    const QRect rect = option.rect;

    painter->fillRect(rect, background);
    if (!text.isEmpty()) {
        painter->save();
        painter->setPen(foreground);
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        const int left =
            alignment.testFlag(Qt::AlignLeft)
                ? rect.left() + 2
                : rect.left() + (rect.width() - metrics.horizontalAdvance(text)) - kRightMargin;
        painter->setClipRect(rect, Qt::IntersectClip);
        painter->drawText(QPoint(left, rect.top() + 1 + metrics.ascent()), text);
        painter->restore();
    }

    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (index.column() == ColRowNumber) {
        // The fixed column is raised, like a row of buttons.
        painter->save();
        painter->setPen(palette.color(QPalette::Light));
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->setPen(palette.color(QPalette::Dark));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->restore();
    } else if ((option.state & QStyle::State_HasFocus) && view != nullptr &&
               index == view->currentIndex()) {
        // The dotted focus frame: every other pixel, inverted where the
        // paint engine can, else in the text colour.
        painter->save();
        QPen pen(foreground, 0);
        pen.setDashPattern({1.0, 1.0});
        if (painter->paintEngine() &&
            painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
            pen.setColor(Qt::white);
            painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        }
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return option.rect.size();
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
        return QAbstractItemDelegate::helpEvent(event, view, option, index);
    }
    const QString tip = ToolTip(option, index);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), tip, view, option.rect);
    return true;
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    return m_grid.CreateInplaceEditor(parent, index);
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        m_grid.LoadInplaceEditor(*lineEdit, index);
    }
}

void CellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

bool CellDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // An editor that nothing was typed into has no undo of its own: its
        // undo and redo keys are the window's, for the register's history.
        auto* lineEdit = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination combination = key->keyCombination();
        const bool undoKey = combination == (Qt::CTRL | Qt::Key_Z) ||
                             combination == (Qt::CTRL | Qt::Key_Y) ||
                             combination == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        if (lineEdit && undoKey && !lineEdit->isUndoAvailable() && !lineEdit->isRedoAvailable()) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto* lineEdit = qobject_cast<QLineEdit*>(watched)) {
            return m_grid.InplaceEditorKeyPress(*lineEdit, *static_cast<QKeyEvent*>(event));
        }
    }
    return false;
}

}  // namespace valdorinka
